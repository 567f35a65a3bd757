// The window tree: what each window is and where it lies, the table that finds it by handle, its
// creation and the calls of its procedure. The window core's own (queue, painting, input, focus,
// frame, menu, dialog manager); the controls reach windows through window_info.h and
// window_data.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/top_window.h"
#include "platform/os2.h"
#include "platform/win/window_data.h"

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
    bool shows_bitmap = false;  // its last paint blitted a bitmap into it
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

// How a message reaches a window procedure: sent (WinSendMsg, and the system's own messages), or
// taken from the queue and dispatched. The trace tells them apart.
enum class Delivery { sent, dispatched };

// Calls the window's procedure with the recursion guard that keeps destroyed windows' memory
// alive until no procedure runs.
MRESULT call_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, Delivery how = Delivery::sent);

// Geometry
bool is_top_level(const Window& w);
POINTL origin_in_top_level(HWND hwnd);  // lower-left corner in its top-level window's pels
POINTL desktop_origin(HWND hwnd);       // lower-left corner on the desktop
// Deepest visible window under a point of the top-level window (its coordinates).
HWND window_at(HWND top, LONG x, LONG y);
void sync_top_level_position(Window& w);  // reads the host window's place into x, y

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
