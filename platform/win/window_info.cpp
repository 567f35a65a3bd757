// Queries of a window's relations, place, visibility and enabled state.
#include "platform/win/window_info.h"

#include <algorithm>

#include "platform/trace.h"
#include "platform/win/window.h"

namespace lx::win {

ULONG window_style(HWND hwnd)
{
    Window* w = find_window(hwnd);
    return w ? w->style : 0;
}

size_t child_count(HWND hwnd)
{
    Window* w = find_window(hwnd);
    return w ? w->children.size() : 0;
}

// The index is unsigned, so one bound check is enough; an index equal to the child count already
// yields 0.
HWND child_at(HWND hwnd, size_t index)
{
    Window* w = find_window(hwnd);
    return w && index < w->children.size() ? w->children[index] : 0;
}

RECTL window_rect_in_parent(HWND hwnd)
{
    Window* w = find_window(hwnd);
    if (!w) return RECTL{0, 0, 0, 0};
    // The host can move a top-level window by itself, so the stored x and y are refreshed before
    // they are read. A window at (10, 20) sized 100 by 50 then gives 10, 20, 110, 70.
    if (is_top_level(*w)) sync_top_level_position(*w);
    return w->place();
}

HWND top_level_of(HWND hwnd)
{
    // Climbs the parent links from the window itself. A chain that breaks before a top-level
    // window ends the loop with null, and the answer is 0.
    Window* w = find_window(hwnd);
    while (w && !is_top_level(*w)) w = find_window(w->parent);
    return w ? w->handle : 0;
}

PFNWP class_procedure(PCSZ wc)
{
    const WindowClass* c = find_class(wc);
    return c ? c->proc : nullptr;
}

bool is_class(HWND hwnd, PCSZ wc)
{
    Window* w = find_window(hwnd);
    // Compares class records by address, so the name is resolved through the class table first.
    return w && w->cls == find_class(wc);
}

bool is_shown(HWND hwnd)
{
    Window* w = find_window(hwnd);
    if (!w) return false;
    for (; w; w = find_window(w->parent)) {
        // The style is tested before the top-level check, so the top-level window's own WS_VISIBLE
        // bit counts too.
        if (!(w->style & WS_VISIBLE)) return false;
        if (is_top_level(*w)) return true;
    }
    // Reached when the parent chain ends without a top-level window; such a window counts as not
    // shown.
    return false;
}

bool accepts_input(HWND hwnd)
{
    Window* w = find_window(hwnd);
    if (!w) return false;
    for (; w; w = find_window(w->parent)) {
        // One disabled ancestor is enough to refuse input, whatever the window's own style says.
        if (w->style & WS_DISABLED) return false;
        if (is_top_level(*w)) return true;
    }
    return false;
}

}  // namespace lx::win

using namespace lx::win;

HWND WinQueryWindow(HWND hwnd, SHORT cmd, BOOL fLock)
{
    HWND hwndResult = 0;
    if (Window* w = find_window(hwnd)) {
        const std::vector<HWND>* siblings = nullptr;
        // Declared outside the branch because siblings may point to it while the lambda below
        // runs.
        std::vector<HWND> tops;
        if (is_top_level(*w)) {
            tops = top_level_windows();
            siblings = &tops;
        } else if (Window* p = find_window(w->parent)) {
            siblings = &p->children;
        }
        // Steps through the siblings with a signed index, so that -1 is caught as out of range.
        // With siblings A, B, C, asking from B gives A for -1 and C for +1; asking from C for +1
        // reaches index 3 and gives 0.
        auto at = [&](ptrdiff_t delta) -> HWND {
            if (!siblings) return 0;
            auto it = std::find(siblings->begin(), siblings->end(), hwnd);
            if (it == siblings->end()) return 0;
            ptrdiff_t i = (it - siblings->begin()) + delta;
            return i >= 0 && i < static_cast<ptrdiff_t>(siblings->size()) ? (*siblings)[i] : 0;
        };
        switch (cmd) {
            case QW_PARENT:
                hwndResult = w->parent;
                break;
            case QW_OWNER:
                hwndResult = w->owner;
                break;
            case QW_NEXT:
                hwndResult = at(-1);
                break;  // the next one down in the order of drawing
            case QW_PREV:
                hwndResult = at(+1);
                break;
            case QW_TOP:
                // Later children are drawn over earlier ones, so the last in the list is the
                // topmost.
                hwndResult = w->children.empty() ? 0 : w->children.back();
                break;
            case QW_BOTTOM:
                hwndResult = w->children.empty() ? 0 : w->children.front();
                break;
            default:
                break;
        }
    }
    LX_TRACE("WinQueryWindow", hwndResult, hwnd, cmd, fLock);
    return hwndResult;
}

HWND WinWindowFromID(HWND hwndParent, USHORT id)
{
    HWND hwndItem = 0;
    if (Window* p = find_window(hwndParent)) {
        // Searches direct children only. When ids repeat, the first in drawing order wins, so a
        // change of order can change the answer.
        for (HWND c : p->children) {
            Window* w = find_window(c);
            if (w && w->id == id) {
                hwndItem = c;
                break;
            }
        }
    }
    LX_TRACE("WinWindowFromID", hwndItem, hwndParent, id);
    return hwndItem;
}

USHORT WinQueryWindowUShort(HWND hwnd, SHORT index)
{
    Window* w = find_window(hwnd);
    USHORT usValue = w && index == QWS_ID ? w->id : 0;
    LX_TRACE("WinQueryWindowUShort", usValue, hwnd, index);
    return usValue;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl)
{
    Window* w = find_window(hwnd);
    BOOL ok = w && prcl ? TRUE : FALSE;
    // The rectangle is in the window's own coordinates, so its lower-left corner is 0, 0 wherever
    // the window lies.
    if (ok) *prcl = RECTL{0, 0, w->cx, w->cy};
    LX_TRACE("WinQueryWindowRect", ok, hwnd, prcl);
    return ok;
}

BOOL WinIsWindow(HAB hab, HWND hwnd)
{
    BOOL ok = find_window(hwnd) ? TRUE : FALSE;
    LX_TRACE("WinIsWindow", ok, hab, hwnd);
    return ok;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    BOOL ok = is_shown(hwnd) ? TRUE : FALSE;
    LX_TRACE("WinIsWindowVisible", ok, hwnd);
    return ok;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    Window* w = find_window(hwnd);
    // Looks at the window's own bit only: a child of a disabled parent still counts as enabled
    // here, while accepts_input refuses it.
    BOOL ok = w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
    LX_TRACE("WinIsWindowEnabled", ok, hwnd);
    return ok;
}
