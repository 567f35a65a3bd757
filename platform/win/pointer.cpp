// System pointers, the alarm and the clipboard.
#include "platform/cp850.h"
#include "platform/host/clipboard.h"
#include "platform/host/cursor.h"
#include "platform/host/sound.h"
#include "platform/trace.h"
#include "platform/win/window.h"

namespace lx::win {
namespace {

constexpr HPOINTER kSystemPointerBase = 0x00505400;  // handle = base + SPTR_ value
SHORT g_shape = SPTR_ARROW;
unsigned g_alarms = 0;

bool is_system_shape(SHORT s)
{
    return s == SPTR_ARROW || s == SPTR_TEXT || s == SPTR_WAIT;
}

}  // namespace

unsigned alarm_count()
{
    return g_alarms;
}
SHORT current_pointer_shape()
{
    return g_shape;
}

std::string clipboard_text()
{
    return utf8_to_cp850(host::clipboard_utf8());
}
void set_clipboard_text(std::string_view cp850)
{
    host::set_clipboard_utf8(cp850_to_utf8(cp850));
}

}  // namespace lx::win

using namespace lx::win;

HPOINTER WinQuerySysPointer(HWND hwndDesktop, SHORT iptr, BOOL fLoad)
{
    HPOINTER h = hwndDesktop == HWND_DESKTOP && is_system_shape(iptr) ? kSystemPointerBase + iptr : 0;
    LX_TRACE("WinQuerySysPointer", h, hwndDesktop, (uintptr_t)iptr, fLoad);
    return h;
}

BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptr)
{
    BOOL ok = FALSE;
    if (hwndDesktop == HWND_DESKTOP) {
        SHORT shape = -1;
        if (hptr == 0)
            shape = 0;
        else if (hptr > kSystemPointerBase && is_system_shape(static_cast<SHORT>(hptr - kSystemPointerBase)))
            shape = static_cast<SHORT>(hptr - kSystemPointerBase);
        if (shape >= 0) {
            ok = TRUE;
            if (shape != g_shape) {
                g_shape = shape;
                lx::host::set_cursor(shape);  // flushed: a load that blocks next shows it
            }
        }
    }
    LX_TRACE("WinSetPointer", ok, hwndDesktop, hptr);
    return ok;
}

HPOINTER WinQueryPointer(HWND hwndDesktop)
{
    HPOINTER h = hwndDesktop == HWND_DESKTOP && g_shape ? kSystemPointerBase + g_shape : 0;
    LX_TRACE("WinQueryPointer", h, hwndDesktop);
    return h;
}

BOOL WinAlarm(HWND hwndDesktop, USHORT rgfType)
{
    BOOL ok = FALSE;
    if (hwndDesktop == HWND_DESKTOP && rgfType <= WA_ERROR) {
        ok = TRUE;
        ++g_alarms;
        if (!lx::host::play_alarm_tone()) {
            for (HWND top : top_level_windows()) {
                Window* w = find_window(top);
                if (w && w->host && w->host->bell()) break;
            }
        }
    }
    LX_TRACE("WinAlarm", ok, hwndDesktop, rgfType);
    return ok;
}
