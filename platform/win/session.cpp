// The anchor block and the message queue of the one thread.
#include "platform/host/host_state.h"
#include "platform/host/video.h"
#include "platform/trace.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/paint.h"
#include "platform/win/win_state.h"

namespace lx::win {
namespace {

constexpr HAB kHab = 0x00484142;  // one anchor block: one thread
constexpr HMQ kHmq = 0x00484d51;

}  // namespace
}  // namespace lx::win

using namespace lx::win;

HAB WinInitialize(USHORT fsOptions)
{
    state().initialized = true;
    lx::host::a11y::set_provider(&accessibility_provider());
    lx::host::video_available();  // a display that cannot be opened is reported by the first window
    HAB hab = kHab;
    LX_TRACE("WinInitialize", hab, fsOptions);
    return kHab;
}

// Refused while a window procedure runs: the windows it works on must outlive it.
BOOL WinTerminate(HAB hab)
{
    WinState& s = state();
    BOOL ok = hab == kHab && s.initialized && s.windows.proc_depth == 0 ? TRUE : FALSE;
    if (ok) {
        for (HWND h : top_level_windows()) WinDestroyWindow(h);
        release_paints();
        lx::host::reset_state();
        reset_state();
    }
    LX_TRACE("WinTerminate", ok, hab);
    return ok;
}

HMQ WinCreateMsgQueue(HAB hab, SHORT cmsg)
{
    HMQ hmq = 0;
    if (!state().queue) {
        state().queue = true;
        hmq = kHmq;
    }
    LX_TRACE("WinCreateMsgQueue", hmq, hab, cmsg);
    return hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    WinState& s = state();
    BOOL ok = hmq == kHmq && s.queue ? TRUE : FALSE;
    if (ok) {
        s.posted.clear();
        s.queue = false;
    }
    LX_TRACE("WinDestroyMsgQueue", ok, hmq);
    return ok;
}
