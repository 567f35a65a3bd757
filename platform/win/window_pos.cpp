// Changes of a window's place, size, order, visibility and enabled state.
#include "platform/win/window_pos.h"

#include <algorithm>

#include "platform/host/accessibility/contract.h"
#include "platform/host/video.h"
#include "platform/trace.h"
#include "platform/win/focus.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

// Flips the style bit first, then updates the host window or the paint regions, and tells the
// procedure last, so that WM_SHOW finds the new state in place.
void set_visible(HWND hwnd, bool show)
{
    Window* w = find_window(hwnd);
    // A request for the state the window already has ends here, without repainting or a WM_SHOW.
    if (!w || ((w->style & WS_VISIBLE) != 0) == show) return;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    if (is_top_level(*w)) {
        show_top_level(*w, show);
    } else if (show) {
        invalidate_all(hwnd);
    } else {
        // The focus can lie inside the hidden window only if both share a top-level window, which
        // spares the walk up the parents otherwise.
        if (WinQueryFocus(HWND_DESKTOP, FALSE) &&
            top_level_of(WinQueryFocus(HWND_DESKTOP, FALSE)) == top_level_of(hwnd)) {
            // a hidden window keeps no focus
            for (HWND f = WinQueryFocus(HWND_DESKTOP, FALSE); f; f = WinQueryWindow(f, QW_PARENT, FALSE)) {
                // The walk starts at the focus window itself, so this matches whether the focus is
                // on the hidden window or on a descendant of it.
                if (f == hwnd) {
                    WinSetFocus(HWND_DESKTOP, w->parent);
                    break;
                }
                if (f == HWND_DESKTOP) break;
            }
        }
        // Moving the focus can run window procedures that destroy this window, so the handle is
        // looked up again instead of using w. The parent has to repaint the area the window
        // covered.
        if (Window* again = find_window(hwnd)) invalidate(again->parent, again->place(), true);
    }
    call_window_proc(hwnd, WM_SHOW, MPFROMSHORT(show ? TRUE : FALSE), nullptr);
}

}  // namespace

void apply_position(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, USHORT swp, bool from_host)
{
    Window* w = find_window(hwnd);
    if (!w) return;
    // Taken before any change: the old rectangle decides below whether the window moved and which
    // part of the parent is uncovered.
    RECTL old = w->place();
    LONG old_cx = w->cx, old_cy = w->cy;
    if (swp & SWP_MOVE) {
        w->x = x;
        w->y = y;
    }
    if (swp & SWP_SIZE) {
        // WM_SIZE carries sizes as 16-bit values, so they are kept within 0 to 32767: -5 becomes 0
        // and 40000 becomes 32767.
        w->cx = std::clamp<LONG>(cx, 0, 0x7fff);
        w->cy = std::clamp<LONG>(cy, 0, 0x7fff);
    }
    bool moved = w->x != old.xLeft || w->y != old.yBottom;
    bool sized = w->cx != old_cx || w->cy != old_cy;
    // Without a real change nothing is repainted and no WM_SIZE is sent.
    if (!moved && !sized) return;
    if (is_top_level(*w)) {
        if (!from_host && w->host) {
            if (sized) w->host->resize(w->cx, w->cy);
            if (moved) w->host->move_to(w->x, w->y);
        }
        if (sized) invalidate_all(hwnd);
    } else if (w->style & WS_VISIBLE) {
        if (moved) {
            // The old rectangle is in the parent's coordinates, as the parent repaints what the
            // window left behind.
            invalidate(w->parent, old, true);
            invalidate_all(hwnd);
        } else {
            // What the window gave up shows its parent; what it gained needs its own paint.
            if (w->cx < old_cx)
                invalidate(w->parent, RECTL{w->x + w->cx, old.yBottom, old.xRight, old.yTop}, true);
            // The origin is the lower-left corner, so a loss of height uncovers a strip at the
            // top. A window at (10, 20) sized 100 by 50 and cut to height 30 uncovers 10, 50, 110,
            // 70 in the parent.
            if (w->cy < old_cy)
                invalidate(w->parent, RECTL{old.xLeft, w->y + w->cy, old.xRight, old.yTop}, true);
            if (w->cls->style & CS_SIZEREDRAW) {
                invalidate_all(hwnd);
            } else {
                // Growth adds pels at the right and the top, in the window's own coordinates: from
                // width 100 to 120, the strip from 100 to 120 is invalidated.
                if (w->cx > old_cx) invalidate(hwnd, RECTL{old_cx, 0, w->cx, w->cy}, true);
                if (w->cy > old_cy) invalidate(hwnd, RECTL{0, old_cy, w->cx, w->cy}, true);
            }
        }
    }
    if (sized) {
        if (w->cls->style & CS_SIZEREDRAW) invalidate_all(hwnd);
        // Sent last, with the old size in mp1 and the new one in mp2; the procedure may destroy
        // the window, so w is not used after it.
        call_window_proc(hwnd, WM_SIZE, MPFROM2SHORT(old_cx, old_cy), MPFROM2SHORT(w->cx, w->cy));
    }
}

}  // namespace lx::win

using namespace lx::win;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs)
{
    BOOL ok = find_window(hwnd) ? TRUE : FALSE;
    if (ok) {
        // Position and size come before showing, so a window that is placed and shown in one call
        // appears at its new place.
        if (fs & (SWP_MOVE | SWP_SIZE)) apply_position(hwnd, x, y, cx, cy, fs, false);
        if (fs & SWP_SHOW) set_visible(hwnd, true);
        if (fs & SWP_HIDE) set_visible(hwnd, false);
        // The steps above call window procedures, which may have destroyed the window, so it is
        // looked up afresh.
        Window* w = find_window(hwnd);
        if (w && (fs & SWP_ZORDER) && !is_top_level(*w)) {
            if (Window* p = find_window(w->parent)) {
                auto& kids = p->children;
                // Child order changes for HWND_TOP and HWND_BOTTOM; a sibling's handle leaves it
                // as it is.
                if (hwndInsertBehind == HWND_TOP || hwndInsertBehind == HWND_BOTTOM) {
                    // Taken out first so that the handle stays in the list once. Raising A in A,
                    // B, C gives B, C, A, with A drawn last and so on top.
                    kids.erase(std::remove(kids.begin(), kids.end(), hwnd), kids.end());
                    if (hwndInsertBehind == HWND_TOP)
                        kids.push_back(hwnd);
                    else
                        kids.insert(kids.begin(), hwnd);
                    invalidate_all(hwnd);
                }
            }
        } else if (w && (fs & SWP_ZORDER) && w->host && hwndInsertBehind == HWND_TOP) {
            w->host->activate();
        }
        if (w && (fs & SWP_ACTIVATE)) {
            // Activation goes to the top-level window, so a call for a child activates the window
            // that holds it.
            HWND top = top_level_of(hwnd);
            if (Window* t = find_window(top); t && t->host) t->host->activate();
            activate_top_level(top, false);
        }
    }
    LX_TRACE("WinSetWindowPos", ok, hwnd, hwndInsertBehind, x, y, cx, cy, fs);
    return ok;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
    BOOL ok = find_window(hwnd) ? TRUE : FALSE;
    // The result tells whether the handle was valid, not whether the visibility changed.
    if (ok) set_visible(hwnd, fShow != FALSE);
    LX_TRACE("WinShowWindow", ok, hwnd, fShow);
    return ok;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    Window* w = find_window(hwnd);
    BOOL ok = w ? TRUE : FALSE;
    if (w) {
        bool was_enabled = !(w->style & WS_DISABLED);
        bool enable = fEnable != FALSE;
        // WM_ENABLE, the repaint and the accessibility report happen on a real change only.
        if (was_enabled != enable) {
            if (enable)
                w->style &= ~WS_DISABLED;
            else
                w->style |= WS_DISABLED;
            invalidate_all(hwnd);
            lx::host::a11y::state_changed(lx::host::a11y::Node{hwnd}, lx::host::a11y::State::enabled, enable);
            LX_TRACE_A11Y("state_changed", hwnd, fEnable);
            call_window_proc(hwnd, WM_ENABLE, MPFROMSHORT(enable ? TRUE : FALSE), nullptr);
        }
    }
    LX_TRACE("WinEnableWindow", ok, hwnd, fEnable);
    return ok;
}
