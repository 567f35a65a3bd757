// The action bar's behaviour: menu mode with its keys and the mouse, the pull-down's life, the
// commands chosen, and what assistive technology may ask of it and do with it. How it looks is in
// menu_layout.cpp; their shared state in menu_bar.h.
#include "platform/win/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/desktop.h"
#include "platform/win/menu_bar.h"
#include "platform/win/menu_template.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"
#include "platform/win/win_state.h"
#include "platform/win/window_data.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

void repaint_popup(const MenuBar& m)
{
    if (m.popup) invalidate_all(m.popup);
}

void report_expanded(HWND bar, int item, bool expanded)
{
    if (!a11y::active()) return;
    a11y::state_changed(a11y::Node{bar, item}, a11y::State::expanded, expanded);
    HWND hwnd = bar;
    BOOL fExpanded = expanded ? TRUE : FALSE;
    LX_TRACE_A11Y("state_changed", hwnd, item, fExpanded);
}

// Takes the pull-down away but stays in menu mode. The handle is cleared before WinDestroyWindow,
// so a nested call made while the window goes finds no popup and returns. The collapse is reported
// for m->selected, which is why open_popup and leave change the highlight after this call.
void close_popup(HWND bar)
{
    MenuBar* m = bar_of(bar);
    if (!m || !m->popup) return;
    HWND popup = m->popup;
    m->popup = 0;
    m->popup_selected = -1;
    WinDestroyWindow(popup);
    report_expanded(bar, m->selected, false);
}

// Moves the highlight to `item` and pulls down its menu. An item without a submenu gets the
// highlight alone, so an arrow key that goes from an open menu to a plain command leaves nothing
// pulled down. The keyboard paths pass select_first to start on a usable row.
void open_popup(HWND bar, int item, bool select_first)
{
    MenuBar* m = bar_of(bar);
    if (!m) return;
    close_popup(bar);
    m = bar_of(bar);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size())) return;
    m->selected = item;
    invalidate_all(bar);
    const MenuItem& it = m->items[item];
    if (!(it.style & MIS_SUBMENU) || it.submenu.empty()) return;
    // A bar that has not been painted yet has no item places.
    if (m->item_rects.size() != m->items.size()) {
        Window* b = find_window(bar);
        layout_bar(*m, b ? b->cy : 0);
    }
    SIZEL size = popup_size(it.submenu);
    POINTL o = desktop_origin(bar);
    SIZEL desk = desktop_size();
    // Under the item; above the bar when the desktop ends below it; never past the right edge.
    LONG x = std::max<LONG>(0, std::min<LONG>(o.x + m->item_rects[item].xLeft, desk.cx - size.cx));
    // Coordinates grow upwards from the lower left. With the bar's lower edge at 400 and a menu
    // 150 high, y is 250 and the menu's top meets the bar. With the bar at 100, y would be -50, so
    // the menu goes on the bar's upper edge instead.
    LONG y = o.y - size.cy;
    if (y < 0) {
        Window* b = find_window(bar);
        y = o.y + (b ? b->cy : 0);
    }
    HWND owner = top_level_of(bar);
    HWND popup = create_window(HWND_DESKTOP, kPopupMenuClass, nullptr, 0, x, y, size.cx, size.cy, owner, 0,
                               &bar, nullptr, nullptr);
    // Creating the window runs its procedure, so the bar is looked up again before its state is
    // written.
    m = bar_of(bar);
    if (!m || !popup) return;
    m->popup = popup;
    m->popup_selected = -1;
    // After a keyboard opening, bar_mouse ignores the pointer until its position changes;
    // otherwise a pointer resting where the menu appears would take the highlight from the first
    // row.
    m->pointer_still = select_first;
    m->pointer_seen = false;
    if (select_first) {
        for (size_t i = 0; i < it.submenu.size(); ++i) {
            if (it.submenu[i].selectable()) {
                m->popup_selected = static_cast<int>(i);
                break;
            }
        }
    }
    // Shown after the row is chosen, so that the first paint already has the highlight.
    WinShowWindow(popup, TRUE);
    report_expanded(bar, item, true);
}

// Begins menu mode, or only moves the highlight when the bar is already in it. `item` is clamped
// to the bar's items, and a bar without items never enters. The bar is looked up again after calls
// that can run other window procedures.
void enter(HWND bar, int item, bool open, bool select_first)
{
    MenuBar* m = bar_of(bar);
    if (!m || m->items.empty()) return;
    if (!m->active) {
        if (state().menu_bar && state().menu_bar != bar) end_menu_mode();
        m = bar_of(bar);
        if (!m) return;
        m->active = true;
        state().menu_bar = bar;
        // Remembered before the bar takes the focus, because leave gives the focus back to this
        // window.
        m->focus_before = WinQueryFocus(HWND_DESKTOP, FALSE);
        m->selected = std::clamp(item, 0, static_cast<int>(m->items.size()) - 1);  // what gets the focus
        WinSetFocus(HWND_DESKTOP, bar);
        WinSetCapture(HWND_DESKTOP, bar);
        m = bar_of(bar);
        if (!m) return;
    }
    m->selected = std::clamp(item, 0, static_cast<int>(m->items.size()) - 1);
    invalidate_all(bar);
    if (open) open_popup(bar, m->selected, select_first);
}

// Ends menu mode and undoes what enter did: popup, highlight, capture and focus. Outside menu mode
// it returns at once, so choose can call it in either state.
void leave(HWND bar)
{
    MenuBar* m = bar_of(bar);
    if (!m || !m->active) return;
    // Cleared first: moving the focus below sends WM_SETFOCUS to the bar, whose handler calls
    // leave again if the mode still looks active.
    m->active = false;
    if (state().menu_bar == bar) state().menu_bar = 0;
    close_popup(bar);
    m = bar_of(bar);
    if (!m) return;
    m->selected = -1;
    invalidate_all(bar);
    HWND back = m->focus_before;
    m->focus_before = 0;
    if (WinQueryCapture(HWND_DESKTOP, FALSE) == bar) WinSetCapture(HWND_DESKTOP, 0);
    // The earlier focus window may be gone, or focus_before may have been zeroed by the
    // WM_SETFOCUS handler; the frame's client then gets the focus, or the top-level window if
    // there is no client. Nothing moves if the bar has already lost the focus.
    if (!find_window(back) || back == bar) back = WinWindowFromID(top_level_of(bar), FID_CLIENT);
    if (WinQueryFocus(HWND_DESKTOP, FALSE) == bar) WinSetFocus(HWND_DESKTOP, back ? back : top_level_of(bar));
}

// Ends menu mode, then posts the command to the bar's owner, or to its top-level window if it has
// none. The id and owner are read before leave, whose focus changes can run other code; posting
// lets the command be handled after the focus is back.
void choose(HWND bar, const MenuItem& item, bool by_mouse)
{
    USHORT id = item.id;
    HWND owner = top_level_of(bar);
    if (Window* w = find_window(bar)) owner = w->owner ? w->owner : owner;
    leave(bar);
    post_message(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, by_mouse ? TRUE : FALSE));
}

// Searches circularly from the place after `from`, trying `from` itself last; -1 if nothing is
// selectable. The second `+ n` corrects C++'s negative remainders: with n = 5, from = 0 and step =
// -1 the first try is (-1 + 5) % 5 = 4. Passing -1 with step 1 starts at item 0.
int next_selectable(const std::vector<MenuItem>& items, int from, int step)
{
    int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (items[i].selectable()) return i;
    }
    return -1;
}

// Finds the first selectable item with this mnemonic, or -1. Capital A-Z is lowered first, so
// Shift and Caps Lock make no difference; disabled items cannot hide a later match.
int find_mnemonic(const std::vector<MenuItem>& items, char c)
{
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].selectable() && items[i].mnemonic() == c) return static_cast<int>(i);
    }
    return -1;
}

// Pulls down the item's menu or chooses its command. A negative index, as find_mnemonic returns
// for no match, is ignored; there is no upper check, so callers must pass a valid index. Only the
// keyboard route preselects a row.
void activate_bar_item(HWND bar, int item, bool by_mouse)
{
    MenuBar* m = bar_of(bar);
    if (!m || item < 0) return;
    const MenuItem& it = m->items[item];
    if (!it.selectable()) return;
    if (it.style & MIS_SUBMENU)
        open_popup(bar, item, !by_mouse);
    else
        choose(bar, it, by_mouse);
}

// Handles a key in menu mode; FALSE means the mode is not active and the key is free for others.
// `rows` is null while nothing is pulled down, and that decides whether a key acts on the bar or
// on the menu.
MRESULT bar_key(HWND bar, USHORT flags, unsigned char ch, USHORT vk)
{
    MenuBar* m = bar_of(bar);
    if (!m || !m->active) return MRFROMSHORT(FALSE);
    if (flags & KC_KEYUP) {
        // Releasing Alt leaves the mode only if no other key was pressed with it. Other releases
        // are swallowed, including that of the key that began the mode.
        if ((flags & KC_LONEKEY) && vk == VK_ALT) leave(bar);
        return MRFROMSHORT(TRUE);
    }
    const std::vector<MenuItem>* rows = open_items(*m);
    int n_bar = static_cast<int>(m->items.size());
    if (flags & KC_VIRTUALKEY) {
        switch (vk) {
            case VK_ESC:
                // Escape goes back one level at a time: first the pull-down closes with the bar
                // item still highlighted, then a second Escape leaves menu mode.
                if (m->popup) {
                    close_popup(bar);
                    invalidate_all(bar);
                } else {
                    leave(bar);
                }
                return MRFROMSHORT(TRUE);
            case VK_F10:
                leave(bar);
                return MRFROMSHORT(TRUE);
            case VK_LEFT:
            case VK_RIGHT: {
                int step = vk == VK_LEFT ? -1 : 1;
                // Wraps at both ends: with 4 items, Left from 0 gives (-1 + 4) % 4 = 3. Items that
                // are not selectable are not skipped here, unlike in the rows.
                int next = ((m->selected + step) % n_bar + n_bar) % n_bar;
                if (m->popup)
                    open_popup(bar, next, true);
                else {
                    m->selected = next;
                    invalidate_all(bar);
                }
                return MRFROMSHORT(TRUE);
            }
            case VK_DOWN:
            case VK_UP:
            case VK_HOME:
            case VK_END:
                if (!rows) {
                    if (vk == VK_DOWN || vk == VK_UP) activate_bar_item(bar, m->selected, false);
                    return MRFROMSHORT(TRUE);
                }
                // With no row highlighted, Down starts before the first row and Up starts from row
                // 0 going backwards, so they land on the first and last selectable rows, just as
                // Home and End do.
                if (vk == VK_DOWN)
                    m->popup_selected =
                        next_selectable(*rows, m->popup_selected < 0 ? -1 : m->popup_selected, 1);
                if (vk == VK_UP)
                    m->popup_selected =
                        next_selectable(*rows, m->popup_selected < 0 ? 0 : m->popup_selected, -1);
                if (vk == VK_HOME) m->popup_selected = next_selectable(*rows, -1, 1);
                if (vk == VK_END) m->popup_selected = next_selectable(*rows, 0, -1);
                repaint_popup(*m);
                return MRFROMSHORT(TRUE);
            case VK_NEWLINE:
            case VK_ENTER:
                // With a menu open but no row highlighted, Enter is used up without effect.
                if (rows && m->popup_selected >= 0)
                    choose(bar, (*rows)[m->popup_selected], false);
                else if (!rows)
                    activate_bar_item(bar, m->selected, false);
                return MRFROMSHORT(TRUE);
            default:
                break;
        }
    }
    if ((flags & KC_CHAR) && ch) {
        // Letters are looked up in the open menu alone; the bar's mnemonics count only while
        // nothing is pulled down.
        if (rows) {
            int i = find_mnemonic(*rows, static_cast<char>(ch));
            if (i >= 0) choose(bar, (*rows)[i], false);
        } else {
            activate_bar_item(bar, find_mnemonic(m->items, static_cast<char>(ch)), false);
        }
    }
    return MRFROMSHORT(TRUE);  // menu mode keeps every key to itself
}

// Where a pointer position falls. in_popup with row -1 means inside the menu but on no row; in_bar
// with bar_item -1 means the bar's empty part.
struct MenuPoint {
    bool in_bar = false;
    int bar_item = -1;
    bool in_popup = false;
    int row = -1;
};

// Takes bar coordinates, since the bar holds the capture and receives the mouse for the popup too.
// The popup is tested first and wins where it covers the bar.
MenuPoint locate(HWND bar, const MenuBar& m, LONG x, LONG y)
{
    MenuPoint p;
    Window* b = find_window(bar);
    if (!b) return p;
    if (m.popup) {
        if (Window* pw = find_window(m.popup)) {
            POINTL bo = desktop_origin(bar), po = desktop_origin(m.popup);
            // Converts by way of the desktop: with the bar's origin at 100 and the popup's at 140,
            // bar x 50 becomes popup x 10.
            LONG px = x + bo.x - po.x, py = y + bo.y - po.y;
            if (rect_contains(RECTL{0, 0, pw->cx, pw->cy}, px, py)) {
                p.in_popup = true;
                std::vector<RECTL> rows = popup_rows(*open_items(m), pw->cx, pw->cy);
                for (size_t i = 0; i < rows.size(); ++i) {
                    if (rect_contains(rows[i], px, py)) p.row = static_cast<int>(i);
                }
                return p;
            }
        }
    }
    if (rect_contains(RECTL{0, 0, b->cx, b->cy}, x, y)) {
        p.in_bar = true;
        for (size_t i = 0; i < m.item_rects.size(); ++i) {
            if (x >= m.item_rects[i].xLeft && x < m.item_rects[i].xRight) p.bar_item = static_cast<int>(i);
        }
    }
    return p;
}

// Pressing on a bar item opens it, moving follows the rows, and releasing on a row chooses it, so
// both press-drag-release and separate clicks work. A release outside the rows does nothing, which
// keeps the menu open after the first click.
MRESULT bar_mouse(HWND bar, USHORT msg, LONG x, LONG y)
{
    MenuBar* m = bar_of(bar);
    if (!m) return nullptr;
    MenuPoint p = locate(bar, *m, x, y);
    switch (msg) {
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            if (p.in_popup) break;
            if (p.in_bar && p.bar_item >= 0 && m->items[p.bar_item].selectable()) {
                // A second press on the item whose menu is down closes it and ends the mode.
                if (m->active && m->popup && m->selected == p.bar_item)
                    leave(bar);
                else {
                    enter(bar, p.bar_item, false, false);
                    activate_bar_item(bar, p.bar_item, true);
                }
            } else if (m->active) {
                leave(bar);  // a click elsewhere ends menu mode and is used up
            }
            break;
        case WM_BUTTON1UP:
            if (p.in_popup && p.row >= 0) {
                const MenuItem& item = (*open_items(*m))[p.row];
                if (item.selectable()) choose(bar, item, true);
            }
            break;
        case WM_MOUSEMOVE:
            if (!m->active) break;
            if (m->pointer_still) {
                // The first move only records a position, and repeats of it are dropped. After
                // moves at (40,-12) and (40,-12), one at (41,-12) is the first to count.
                if (!m->pointer_seen || (m->pointer_at.x == x && m->pointer_at.y == y)) {
                    m->pointer_seen = true;
                    m->pointer_at = POINTL{x, y};
                    break;
                }
                m->pointer_still = false;
            }
            if (p.in_popup && m->popup_selected != p.row) {
                // A separator or disabled row clears the highlight. Leaving the popup does not,
                // because this branch runs only inside it.
                bool ok = p.row >= 0 && (*open_items(*m))[p.row].selectable();
                m->popup_selected = ok ? p.row : -1;
                repaint_popup(*m);
            } else if (p.in_bar && p.bar_item >= 0 && p.bar_item != m->selected && m->popup &&
                       m->items[p.bar_item].selectable()) {
                open_popup(bar, p.bar_item, false);
            }
            break;
        default:
            break;
    }
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    return MRFROMSHORT(TRUE);
}

// The frame's keys: menu mode's own, or those that begin it.
bool frame_key(HWND bar, USHORT flags, unsigned char ch, USHORT vk)
{
    MenuBar* m = bar_of(bar);
    if (!m || m->items.empty()) return false;
    if (m->active) return bar_key(bar, flags, ch, vk) != nullptr;
    bool up = flags & KC_KEYUP;
    // F10 acts when pressed, Alt when released, since only then is it known that no other key went
    // with it. Both highlight the first item without opening it.
    if ((!up && (flags & KC_VIRTUALKEY) && vk == VK_F10) ||
        (up && (flags & KC_LONEKEY) && (flags & KC_VIRTUALKEY) && vk == VK_ALT)) {
        enter(bar, 0, false, false);
        return true;
    }
    if (!up && (flags & KC_ALT) && (flags & KC_CHAR) && ch) {
        int i = find_mnemonic(m->items, static_cast<char>(ch));
        if (i < 0) return false;
        enter(bar, i, false, false);
        activate_bar_item(bar, i, false);
        return true;
    }
    return false;
}

}  // namespace

MRESULT menu_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_CREATE: {
            auto bar = std::make_unique<MenuBar>();
            if (auto* init = static_cast<const MenuCreateData*>(mp1)) {
                auto items = parse_menu_template(init->menu_template);
                if (!items) return MRFROMSHORT(TRUE);  // refuse a broken template
                bar->items = std::move(*items);
            }
            set_window_data(hwnd, std::move(bar));
            return nullptr;
        }
        case WM_SIZE:
            if (MenuBar* m = bar_of(hwnd)) layout_bar(*m, SHORT2FROMMP(mp2));
            return nullptr;
        case WM_DESTROY:
            // Without this, end_menu_mode would later work on a destroyed bar.
            if (state().menu_bar == hwnd) state().menu_bar = 0;
            close_popup(hwnd);
            return nullptr;
        case WM_PAINT:
            paint_bar(hwnd);
            return nullptr;
        case WM_CHAR: {
            MRESULT used = bar_key(hwnd, SHORT1FROMMP(mp1), static_cast<unsigned char>(SHORT1FROMMP(mp2)),
                                   SHORT2FROMMP(mp2));
            report_focus();  // the highlight may have moved
            return used;
        }
        case WM_SETFOCUS:
            if (!SHORT1FROMMP(mp2)) {
                MenuBar* m = bar_of(hwnd);
                if (m && m->active) {
                    m->focus_before = 0;  // the focus went elsewhere on purpose: keep it there
                    // Read before leave, which may hand the focus to the client; the new focus
                    // window then gets it back.
                    HWND keep = WinQueryFocus(HWND_DESKTOP, FALSE);
                    leave(hwnd);
                    if (find_window(keep) && WinQueryFocus(HWND_DESKTOP, FALSE) != keep)
                        WinSetFocus(HWND_DESKTOP, keep);
                }
            }
            return nullptr;
        case WM_MOUSEMOVE:
        case WM_BUTTON1DOWN:
        case WM_BUTTON1UP:
        case WM_BUTTON1DBLCLK: {
            // The casts to SHORT keep the sign: points below or left of the bar are negative under
            // capture, so 0xFFF6 must be read as -10.
            MRESULT used = bar_mouse(hwnd, msg, static_cast<SHORT>(SHORT1FROMMP(mp1)),
                                     static_cast<SHORT>(SHORT2FROMMP(mp1)));
            report_focus();
            return used;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT popup_menu_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_CREATE: {
            auto d = std::make_unique<PopupData>();
            // The handle is copied because mp1 points to open_popup's own parameter.
            if (mp1) d->bar = *static_cast<const HWND*>(mp1);
            set_window_data(hwnd, std::move(d));
            return nullptr;
        }
        case WM_PAINT:
            paint_popup(hwnd);
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

bool menu_key(HWND bar, USHORT flags, unsigned char ch, USHORT vk)
{
    bool used = frame_key(bar, flags, ch, vk);
    if (used) report_focus();  // menu mode began or its highlight moved
    return used;
}

// A snapshot of the bar, except that `items` points into the bar's own data and must not outlive
// it. Places are laid out here if the bar has not been painted yet; rows are filled only while a
// menu is pulled down.
std::optional<MenuView> menu_view(HWND bar)
{
    MenuBar* m = bar_of(bar);
    if (!m) return std::nullopt;
    MenuView v{&m->items, m->item_rects, m->selected, m->active, m->popup, m->popup_selected, {}};
    if (v.item_rects.size() != m->items.size()) {
        Window* b = find_window(bar);
        layout_bar(*m, b ? b->cy : 0);
        v.item_rects = m->item_rects;
    }
    if (Window* p = find_window(m->popup); p && open_items(*m))
        v.rows = popup_rows(*open_items(*m), p->cx, p->cy);
    return v;
}

void click_menu_item(HWND bar, int item)
{
    MenuBar* m = bar_of(bar);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size()) || !m->items[item].selectable()) return;
    if (m->items[item].style & MIS_SUBMENU) {
        // open_popup alone would take neither focus nor capture, so menu mode has to begin first.
        enter(bar, item, false, false);
        open_popup(bar, item, true);
    } else {
        choose(bar, m->items[item], false);
    }
    report_focus();
}

// Works whether or not the item's menu is pulled down, because the row comes from the template's
// items and not from the popup.
void click_menu_row(HWND bar, int item, int row)
{
    MenuBar* m = bar_of(bar);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size())) return;
    const std::vector<MenuItem>& rows = m->items[item].submenu;
    if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[row].selectable()) return;
    MenuItem chosen = rows[row];
    choose(bar, chosen, false);
}

void end_menu_mode()
{
    if (state().menu_bar) leave(state().menu_bar);
}

}  // namespace lx::win
