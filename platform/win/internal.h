// Window-manager internals shared by the window core, the frame and menu, the dialog manager and the
// controls. The program never includes this.
#pragma once

#include <memory>
#include <string_view>

#include "platform/gpi/surface.h"
#include "platform/os2.h"

namespace lx::win {

// State a system class keeps per window (a control's fields); owned by the window and released
// after its WM_DESTROY.
struct WindowData {
    virtual ~WindowData() = default;
};

// System classes (WC_FRAME, WC_STATIC, ...) are registered by WinInitialize through this.
void register_system_class(PCSZ wc, PFNWP proc, ULONG class_style);
// Provided by the controls (static, button, entry field, list box): registers their classes.
void register_controls();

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

// Children of a window in creation order (which is the template order of a dialog).
size_t child_count(HWND hwnd);
HWND child_at(HWND hwnd, size_t index);

// Window position in its parent, PM coordinates, (xLeft, yBottom) .. (xRight, yTop).
RECTL window_rect_in_parent(HWND hwnd);
// The top-level window (frame, dialog or popup) that holds hwnd; hwnd itself for a top-level one.
HWND top_level_of(HWND hwnd);
// The work area of the desktop in pels.
SIZEL desktop_size();

// Input state that controls read while handling a message.
bool key_is_down(USHORT vk);  // VK_SHIFT, VK_CTRL, VK_ALT
bool button1_is_down();

// The host clipboard as code page 850 text; characters it cannot hold are dropped.
std::string clipboard_text();
void set_clipboard_text(std::string_view cp850);

// Timers on the one thread: WM_TIMER (mp1 SHORT1 the id) to hwnd every `ms` until stopped.
bool start_timer(HWND hwnd, USHORT id, ULONG ms);
bool stop_timer(HWND hwnd, USHORT id);

// Tests: the number of alarms sounded since start, and the shape of the host pointer now.
unsigned alarm_count();
SHORT current_pointer_shape();  // SPTR_ARROW, SPTR_WAIT, ...

}  // namespace lx::win
