// Window-manager internals shared by the window core, the frame and menu, the dialog manager and the
// controls. The program never includes this.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os2.h"
#include "platform/rect.h"
#include "platform/win/style.h"

namespace lx::win {

// A window's WM_PAINT: draw(canvas, the whole window at (0, 0)) between WinBeginPaint and
// WinEndPaint; nothing is drawn when the window has nothing to show.
void paint_window(HWND hwnd, const std::function<void(const style::Canvas&, const RECTL&)>& draw);

// State a system class keeps per window (a control's fields); owned by the window and released
// after its WM_DESTROY.
struct WindowData {
    virtual ~WindowData() = default;
};

void set_window_data(HWND hwnd, std::unique_ptr<WindowData> data);
WindowData* window_data(HWND hwnd);
template <class T>
T* data_of(HWND hwnd)
{
    return dynamic_cast<T*>(window_data(hwnd));
}

ULONG window_style(HWND hwnd);   // 0 for a bad handle
PFNWP class_procedure(PCSZ wc);  // a system class's own window procedure
bool is_class(HWND hwnd, PCSZ wc);

// The text part of the window-parameter messages, for the windows that answer them: the text a
// WM_SETWINDOWPARAMS carries (nullopt when it carries none or a broken one), and the answer to a
// WM_QUERYWINDOWPARAMS from `text` (false for a request that cannot be answered).
std::optional<std::string_view> text_to_set(const WNDPARAMS* params);
bool answer_text_query(WNDPARAMS* params, std::string_view text);

// Children of a window in creation order (which is the template order of a dialog).
size_t child_count(HWND hwnd);
HWND child_at(HWND hwnd, size_t index);

// Window position in its parent, PM coordinates, (xLeft, yBottom) .. (xRight, yTop).
RECTL window_rect_in_parent(HWND hwnd);
// The top-level window (frame, dialog or popup) that holds hwnd; hwnd itself for a top-level one.
HWND top_level_of(HWND hwnd);
// The work area of the desktop in pels.
SIZEL desktop_size();

bool accepts_input(HWND hwnd);  // enabled itself and all its ancestors

// Input state that controls read while handling a message.
bool key_is_down(USHORT vk);  // VK_SHIFT, VK_CTRL, VK_ALT
bool button1_is_down();

// The host clipboard as code page 850 text; characters it cannot hold are dropped.
std::string clipboard_text();
void set_clipboard_text(std::string_view cp850);

// Timers on the one thread: WM_TIMER (mp1 SHORT1 the id) to hwnd every `ms` until stopped.
bool start_timer(HWND hwnd, USHORT id, ULONG ms);
bool stop_timer(HWND hwnd, USHORT id);

// Tests: the alarms sounded so far in this session, and the shape of the host pointer now.
unsigned alarm_count();
SHORT current_pointer_shape();  // SPTR_ARROW, SPTR_WAIT, ...

}  // namespace lx::win
