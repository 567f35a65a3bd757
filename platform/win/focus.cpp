// The focus window, the mouse capture and the active top-level window.
#include "platform/win/focus.h"

#include "platform/trace.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/menu.h"
#include "platform/win/win_state.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

// Assistive technology hears of a top-level window that became active or inactive.
void report_activation(HWND hwnd, BOOL fActive)
{
    host::a11y::activated(host::a11y::Node{hwnd}, fActive != FALSE);
    LX_TRACE_A11Y("activated", hwnd, fActive);
}

}  // namespace

// Clears the stored handle when its window no longer exists, so callers get either 0 or a live
// window.
HWND active_window()
{
    if (!find_window(state().active)) state().active = 0;
    return state().active;
}

void activate_top_level(HWND top, bool from_host)
{
    (void)from_host;
    // Repeating the call for the window that is already active sends nothing. WinSetFocus and a
    // host focus event can therefore both name the same window without a second WM_ACTIVATE.
    if (!find_window(top) || top == active_window()) return;
    HWND old = state().active;
    // Stored before any message goes out, so a window procedure that asks for the active window
    // while handling WM_ACTIVATE already sees the new one.
    state().active = top;
    if (find_window(old)) {
        end_menu_mode();
        report_activation(old, FALSE);
        call_window_proc(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(top));
    }
    // Looked up again because the old window's procedure has just run and may have destroyed this
    // one.
    if (find_window(top)) {
        report_activation(top, TRUE);
        call_window_proc(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(old));
    }
}

void forget_window(HWND hwnd)
{
    if (state().focus == hwnd) state().focus = 0;
    if (state().capture == hwnd) state().capture = 0;
    if (state().active == hwnd) state().active = 0;
    // The remembered focus of each top-level window is cleared too, since focus_gained would
    // otherwise find a dead handle there when the window comes forward again.
    for (HWND top : top_level_windows()) {
        if (Window* t = find_window(top); t && t->last_focus == hwnd) t->last_focus = 0;
    }
}

}  // namespace lx::win

using namespace lx::win;

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus)
{
    BOOL ok = FALSE;
    // HWND_DESKTOP as the new focus means that no window has it, the same as 0.
    HWND target = hwndSetFocus == HWND_DESKTOP ? 0 : hwndSetFocus;
    if (hwndDesktop == HWND_DESKTOP && (target == 0 || find_window(target))) {
        ok = TRUE;
        if (!find_window(state().focus)) state().focus = 0;
        HWND old = state().focus;
        if (target != old) {
            state().focus = target;
            if (find_window(old)) call_window_proc(old, WM_SETFOCUS, MPFROMHWND(target), MPFROMSHORT(FALSE));
            // The window losing the focus may destroy the target or move the focus elsewhere while
            // it handles its message. The target is told it gained the focus only if it still has
            // it.
            if (find_window(target) && state().focus == target) {
                // This is what focus_gained gives the focus back to when the host brings the
                // top-level window forward.
                if (Window* top = find_window(top_level_of(target))) top->last_focus = target;
                call_window_proc(target, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
            }
        }
        // Runs even when the focus did not change, so focusing the same window again still brings
        // its top-level window forward.
        if (target && find_window(target)) {
            HWND top = top_level_of(target);
            if (top != active_window()) {
                if (Window* t = find_window(top); t && t->host && (t->style & WS_VISIBLE))
                    t->host->activate();
                activate_top_level(top, false);
            }
        }
        report_focus();
    }
    LX_TRACE("WinSetFocus", ok, hwndDesktop, hwndSetFocus);
    return ok;
}

HWND WinQueryFocus(HWND hwndDesktop, BOOL fLock)
{
    if (!find_window(state().focus)) state().focus = 0;
    HWND hwndFocus = hwndDesktop == HWND_DESKTOP ? state().focus : 0;
    LX_TRACE("WinQueryFocus", hwndFocus, hwndDesktop, fLock);
    return hwndFocus;
}

BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd)
{
    BOOL ok = FALSE;
    if (hwndDesktop == HWND_DESKTOP) {
        if (hwnd == 0 || hwnd == HWND_DESKTOP) {
            state().capture = 0;
            ok = TRUE;
        } else if (find_window(hwnd)) {
            state().capture = hwnd;
            ok = TRUE;
        }
    }
    LX_TRACE("WinSetCapture", ok, hwndDesktop, hwnd);
    return ok;
}

HWND WinQueryCapture(HWND hwndDesktop, BOOL fLock)
{
    if (!find_window(state().capture)) state().capture = 0;
    HWND hwndCapture = hwndDesktop == HWND_DESKTOP ? state().capture : 0;
    LX_TRACE("WinQueryCapture", hwndCapture, hwndDesktop, fLock);
    return hwndCapture;
}
