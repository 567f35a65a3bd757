#include "platform/win/session.h"

#include "platform/host/cursor.h"
#include "platform/host/sound.h"
#include "platform/host/video.h"
#include "platform/trace.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace lx::win {
namespace {

constexpr HAB kHab = 0x00484142;  // one anchor block: one thread
constexpr HMQ kHmq = 0x00484d51;
bool g_classes = false;
bool g_initialized = false;
bool g_queue = false;

}  // namespace

void ensure_session()
{
    if (g_classes) return;
    g_classes = true;
    register_system_class(WC_FRAME, frame_procedure(), CS_FRAME);
    register_system_class(WC_MENU, menu_procedure(), 0);
    register_system_class(kPopupMenuClass, popup_menu_procedure(), CS_SAVEBITS);
    register_controls();
}

}  // namespace lx::win

using namespace lx::win;

HAB WinInitialize(USHORT fsOptions)
{
    ensure_session();
    g_initialized = true;
    lx::host::video_available();  // a display that cannot be opened is reported by the first window
    LX_TRACE("WinInitialize", kHab, fsOptions);
    return kHab;
}

BOOL WinTerminate(HAB hab)
{
    BOOL ok = hab == kHab && g_initialized ? TRUE : FALSE;
    if (ok) {
        for (HWND h : top_level_windows()) WinDestroyWindow(h);
        release_paints();
        reset_queue();
        drop_registered_classes();
        lx::host::release_cursors();
        lx::host::close_sound();
        lx::host::shutdown();
        g_initialized = false;
        g_queue = false;
    }
    LX_TRACE("WinTerminate", ok, hab);
    return ok;
}

HMQ WinCreateMsgQueue(HAB hab, SHORT cmsg)
{
    HMQ hmq = 0;
    if (!g_queue) {
        g_queue = true;
        hmq = kHmq;
    }
    LX_TRACE("WinCreateMsgQueue", hmq, hab, (uintptr_t)cmsg);
    return hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    BOOL ok = hmq == kHmq && g_queue ? TRUE : FALSE;
    if (ok) {
        reset_queue();
        g_queue = false;
    }
    LX_TRACE("WinDestroyMsgQueue", ok, hmq);
    return ok;
}
