// The window core: what each window is, where it lies, what of it needs painting, and the
// operations on them. Shared by the core's files (queue, painting, input, frame, menu) and the
// dialog manager; not by the controls, which go through internal.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/top_window.h"
#include "platform/win/internal.h"

namespace lx::win {

class Accessible;

struct WindowClass {
    std::string name;    // registered classes
    uintptr_t atom = 0;  // system classes: the WC_ value
    PFNWP proc = nullptr;
    ULONG style = 0;
    const Accessible* accessible = nullptr;  // system classes: what their windows tell
};

struct Window {
    HWND handle = 0;
    const WindowClass* cls = nullptr;
    PFNWP proc = nullptr;
    HWND parent = HWND_DESKTOP;
    HWND owner = 0;
    std::vector<HWND> children;  // creation order, which is also the order of drawing
    ULONG style = 0;
    USHORT id = 0;
    std::string text;
    LONG x = 0, y = 0, cx = 0, cy = 0;  // in the parent (the desktop for a top-level window)
    RECTL place() const { return RECTL{x, y, x + cx, y + cy}; }
    std::unique_ptr<WindowData> data;
    std::optional<RECTL> invalid;  // window coordinates
    bool destroying = false;       // WM_DESTROY sent or on its way
    bool destroyed = false;
    bool shows_picture = false;  // its last paint blitted a bitmap into it: a picture is on display
    // Top-level windows only.
    std::unique_ptr<host::TopWindow> host;
    std::optional<RECTL> unpresented;  // framebuffer parts drawn but not yet on the screen
    HWND last_focus = 0;               // the focus window to give back on reactivation
    unsigned painted = 0;              // paint_mark() of its last WinBeginPaint
};

Window* find_window(HWND hwnd);  // nullptr for 0, HWND_DESKTOP, stale and foreign handles
std::vector<HWND> top_level_windows();
Window* window_of_host(uint32_t host_id);
const WindowClass* find_class(PCSZ name);

// Default processing of WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS: the core's copy of the text.
MRESULT default_window_params(HWND hwnd, USHORT msg, MPARAM mp1);

// Calls the window's procedure with the recursion guard that keeps destroyed windows' memory
// alive until no procedure runs.
MRESULT call_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// Geometry
bool is_top_level(const Window& w);
POINTL origin_in_top_level(HWND hwnd);  // lower-left corner in its top-level window's pels
POINTL desktop_origin(HWND hwnd);       // lower-left corner on the desktop
bool is_shown(HWND hwnd);               // visible itself and all its ancestors
// Deepest visible window under a point of the top-level window (its coordinates).
HWND window_at(HWND top, LONG x, LONG y);

// Moves and sizes (window_pos.cpp); from_host: without touching the host window, which did it.
void apply_position(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, USHORT swp, bool from_host);
void sync_top_level_position(Window& w);  // reads the host window's place into x, y

// Painting (paint.cpp)
void invalidate(HWND hwnd, const RECTL& r, bool include_children);
void invalidate_all(HWND hwnd);
HWND next_window_to_paint(HWND filter);
void validate(HWND hwnd);
void present_pending();        // puts what was drawn on the screen
void release_paints();         // presentation spaces a procedure never gave back
void present_whole(HWND top);  // the host lost the pels: show them again
Surface top_level_surface(Window& top);
bool painted_since(HWND hwnd, unsigned mark);
unsigned paint_mark();

// Focus and activation (focus.cpp)
HWND active_window();
void activate_top_level(HWND top, bool from_host);
void forget_window(HWND hwnd);  // focus, capture, activation let go of a window that goes away

// Host events into messages (input.cpp): false when nothing came within the timeout.
bool pump_host_events(int timeout_ms);
// Input messages whose target can no longer take input are dropped at dispatch.
bool is_input_message(USHORT msg);

// The frame (frame.cpp) and menus (menu.cpp): menu mode ends when its top-level window loses the
// host focus.
MRESULT frame_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT menu_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT popup_menu_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void end_menu_mode();
// The class of pulled-down menus (an internal system class).
inline const PCSZ kPopupMenuClass = reinterpret_cast<PCSZ>(static_cast<uintptr_t>(0xffff0040u));

// Timers (timer.cpp): a WM_TIMER due now, and the wait until the next one (negative: none).
bool take_due_timer(HWND filter, QMSG* out);
int ms_until_next_timer();
void forget_timers(HWND hwnd);

// Window creation with the host placement given by the caller (WinCreateStdWindow).
struct HostPlacementRequest {
    bool shell_position = false;
    bool resizable = false;
    bool taskbar = true;
};
HWND create_window(HWND parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                   HWND owner, USHORT id, PVOID ctl_data, PVOID pres_params,
                   const HostPlacementRequest* host);
void show_top_level(Window& w, bool show);

}  // namespace lx::win
