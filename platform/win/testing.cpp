/*
 * Reads a top-level window's host side by handle, or runs the message loop until the queue is
 * empty.
 */
#include "platform/win/testing.h"

#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace lx::win::testing {

uint32_t host_window_id(HWND top)
{
    Window* w = find_window(top);
    return w && w->host ? w->host->id() : 0;
}

Surface framebuffer(HWND top)
{
    Window* w = find_window(top);
    return w && w->host ? top_level_surface(*w) : Surface{};
}

bool run_until_idle(HAB hab)
{
    QMSG q;
    // The guard ends a run in which handlers keep posting messages; that also returns true.
    for (int guard = 0; guard < 100000 && WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE); ++guard) {
        if (q.msg == WM_QUIT) return false;
        WinDispatchMsg(hab, &q);
    }
    return true;
}

}  // namespace lx::win::testing
