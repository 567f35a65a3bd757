// What belongs to the desktop as a whole rather than to one window: its size, the alarm and the
// clipboard.
#include "platform/win/desktop.h"

#include "platform/cp850.h"
#include "platform/host/clipboard.h"
#include "platform/host/program_name.h"
#include "platform/host/sound.h"
#include "platform/host/video.h"
#include "platform/trace.h"
#include "platform/win/win_state.h"

namespace lx::win {

std::string task_list_title()
{
    return host::kProgramTitle;
}

SIZEL desktop_size()
{
    return host::desktop_size();
}

unsigned alarm_count()
{
    return state().alarms;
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

BOOL WinAlarm(HWND hwndDesktop, USHORT rgfType)
{
    BOOL ok = FALSE;
    // Types above WA_ERROR are refused and not counted.
    if (hwndDesktop == HWND_DESKTOP && rgfType <= WA_ERROR) {
        ok = TRUE;
        // Counted before a sound is tried, so the count rises even when nothing can be heard.
        ++state().alarms;
        // The host's own tone comes first. If it cannot play, the top-level windows are asked in
        // turn for a bell, and the first that rings ends the search; with none, the call still
        // returns TRUE.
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
