// System pointers: the shapes the host pointer takes.
#include "platform/win/pointer.h"

#include "platform/host/cursor.h"
#include "platform/trace.h"
#include "platform/win/win_state.h"

namespace lx::win {
namespace {

constexpr HPOINTER kSystemPointerBase = 0x00505400;  // handle = base + SPTR_ value

bool is_system_shape(SHORT s)
{
    return s == SPTR_ARROW || s == SPTR_TEXT || s == SPTR_WAIT;
}

}  // namespace

SHORT current_pointer_shape()
{
    return state().pointer_shape;
}

}  // namespace lx::win

using namespace lx::win;

HPOINTER WinQuerySysPointer(HWND hwndDesktop, SHORT iptr, BOOL fLoad)
{
    // Handle 0 is the answer for any other shape or another window than the desktop.
    HPOINTER hptr = hwndDesktop == HWND_DESKTOP && is_system_shape(iptr) ? kSystemPointerBase + iptr : 0;
    LX_TRACE("WinQuerySysPointer", hptr, hwndDesktop, iptr, fLoad);
    return hptr;
}

BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptr)
{
    BOOL ok = FALSE;
    if (hwndDesktop == HWND_DESKTOP) {
        // -1 stands for a handle that is not recognised: the call then returns FALSE and the
        // pointer stays as it was.
        SHORT shape = -1;
        // Handle 0 is accepted and kept as shape 0, which WinQueryPointer reports as handle 0
        // again.
        if (hptr == 0)
            shape = 0;
        else if (hptr > kSystemPointerBase && is_system_shape(static_cast<SHORT>(hptr - kSystemPointerBase)))
            shape = static_cast<SHORT>(hptr - kSystemPointerBase);
        if (shape >= 0) {
            ok = TRUE;
            // The host is called only on a real change, so setting the same pointer repeatedly
            // costs nothing.
            if (shape != state().pointer_shape) {
                state().pointer_shape = shape;
                lx::host::set_cursor(shape);  // flushed: a load that blocks next shows it
            }
        }
    }
    LX_TRACE("WinSetPointer", ok, hwndDesktop, hptr);
    return ok;
}

HPOINTER WinQueryPointer(HWND hwndDesktop)
{
    // Rebuilds the handle from the stored shape, so base + SPTR_WAIT set earlier comes back as the
    // same value.
    HPOINTER hptr =
        hwndDesktop == HWND_DESKTOP && state().pointer_shape ? kSystemPointerBase + state().pointer_shape : 0;
    LX_TRACE("WinQueryPointer", hptr, hwndDesktop);
    return hptr;
}
