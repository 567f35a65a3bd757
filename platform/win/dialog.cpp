/*
 * Builds a dialog from its template, runs it modally and supplies the default dialog behaviour.
 * WinDlgBox creates the frame hidden with its items, enters it in the shared map of running
 * dialogs, sends WM_INITDLG, shows it and pumps messages until its entry is marked dismissed.
 * WinDismissDlg marks the entry and hides the window; the destroying is left to the WinDlgBox
 * call, which still has to read the result. WinDefDlgProc turns keys that the items pass on into
 * focus moves, button clicks and WM_COMMAND, and hands messages it has no use for to the frame
 * class.
 */
#include "platform/win/dialog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/host/font.h"
#include "platform/resources.h"
#include "platform/trace.h"
#include "platform/win/controls.h"
#include "platform/win/desktop.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/win_state.h"
#include "platform/win/window_info.h"

namespace lx::win {

namespace {

constexpr USHORT kSelectAll = 0x7fff;

std::map<HWND, RunningDialog>& running()
{
    return state().dialogs;
}

// Null for a window that run_dialog is not running. The pointer stays good while nested dialogs
// add and erase their own map entries, and ends when run_dialog erases this one.
RunningDialog* running_dialog(HWND hwnd)
{
    auto it = running().find(hwnd);
    return it == running().end() ? nullptr : &it->second;
}

// Multiplies before dividing, so that one rounding is made, with halves going away from zero: 5
// units at 6 over 4 are 7.5 and give 8, -5 give -8.
LONG scale(LONG units, int numerator, int denominator)
{
    return static_cast<LONG>(std::lround(static_cast<double>(units) * numerator / denominator));
}

// ---------------------------------------------------------------------------------------------
// Items and focus order
// ---------------------------------------------------------------------------------------------

std::vector<HWND> dialog_items(HWND dlg)
{
    std::vector<HWND> items;
    for (size_t i = 0, n = child_count(dlg); i < n; ++i) items.push_back(child_at(dlg, i));
    return items;
}

// By the item's own style: the dialog itself is still hidden while its initial focus is chosen.
bool can_take_focus(HWND hwnd)
{
    ULONG style_bits = window_style(hwnd);
    return (style_bits & WS_VISIBLE) && !(style_bits & WS_DISABLED) && !is_class(hwnd, WC_STATIC);
}

// The direct child of dlg that holds hwnd, or 0.
HWND item_holding(HWND dlg, HWND hwnd)
{
    // Climbing the parents makes focus in a window nested inside an item count as focus on that
    // item. The dialog itself gives 0.
    for (HWND w = hwnd; w && w != HWND_DESKTOP; w = WinQueryWindow(w, QW_PARENT, FALSE))
        if (WinQueryWindow(w, QW_PARENT, FALSE) == dlg) return w;
    return 0;
}

HWND first_tab_stop(HWND dlg)
{
    for (HWND item : dialog_items(dlg))
        if ((window_style(item) & WS_TABSTOP) && can_take_focus(item)) return item;
    return 0;
}

// The focus moved by the dialog manager selects the whole text of an entry field.
void focus_item(HWND item)
{
    WinSetFocus(HWND_DESKTOP, item);
    if (is_class(item, WC_ENTRYFIELD)) WinSendMsg(item, EM_SETSEL, MPFROM2SHORT(0, kSelectAll), MPVOID);
}

// The next (step 1) or previous (step -1) item from `from` that passes `accept`, going round.
template <class Accept>
HWND step_from(const std::vector<HWND>& items, size_t from, int step, Accept accept)
{
    // Going back by k is written as going forward by n - k, which keeps the unsigned index from
    // passing below zero. With 4 items and from = 1, step 1 tries 2, 3, 0, 1 and step -1 tries 0,
    // 3, 2, 1: the start comes last, so it is found again when nothing else passes.
    size_t n = items.size();
    for (size_t k = 1; k <= n; ++k) {
        size_t i = (from + n + (step > 0 ? k : n - k)) % n;
        if (accept(items[i])) return items[i];
    }
    return 0;
}

void move_tab(HWND dlg, HWND focus, int step)
{
    auto items = dialog_items(dlg);
    // The size minus one below would wrap round for an empty list.
    if (items.empty()) return;
    // The start lies one step before the item wanted: of 5 items with the focus outside, Tab
    // starts from 4 and tries 0 first, Shift+Tab starts from 0 and tries 4 first.
    auto at = std::find(items.begin(), items.end(), item_holding(dlg, focus));
    // From outside the dialog, Tab starts at the first item and Shift+Tab at the last.
    size_t from =
        at == items.end() ? (step > 0 ? items.size() - 1 : 0) : static_cast<size_t>(at - items.begin());
    HWND next = step_from(items, from, step,
                          [](HWND w) { return (window_style(w) & WS_TABSTOP) && can_take_focus(w); });
    if (next) focus_item(next);
}

// Arrows move within the group: from the item with WS_GROUP at or before the focus up to the next
// item with WS_GROUP.
void move_in_group(HWND dlg, HWND focus, int step)
{
    auto items = dialog_items(dlg);
    auto at = std::find(items.begin(), items.end(), item_holding(dlg, focus));
    if (at == items.end()) return;
    size_t index = static_cast<size_t>(at - items.begin());
    size_t first = index;
    while (first > 0 && !(window_style(items[first]) & WS_GROUP)) --first;
    // The search for the end begins after the focus, so that a focused item with WS_GROUP opens
    // its group instead of ending it. With WS_GROUP on items 1 and 4 and the focus on 2, the group
    // is items 1 to 3.
    size_t end = index + 1;
    while (end < items.size() && !(window_style(items[end]) & WS_GROUP)) ++end;
    std::vector<HWND> group(items.begin() + static_cast<ptrdiff_t>(first),
                            items.begin() + static_cast<ptrdiff_t>(end));
    HWND next = step_from(group, index - first, step, can_take_focus);
    if (next && next != *at) focus_item(next);
}

// A hidden or disabled default button is passed over; with no other, Enter is used up without a
// click.
HWND default_button(HWND dlg)
{
    for (HWND item : dialog_items(dlg))
        if (is_class(item, WC_BUTTON) && (window_style(item) & BS_DEFAULT) && can_take_focus(item))
            return item;
    return 0;
}

// Gets the keys that items leave to WinDefWindowProc, which sends WM_CHAR to the owner, here the
// dialog. True means the key is used up, even when the focus found nowhere to go.
bool dialog_key(HWND dlg, MPARAM mp1, MPARAM mp2)
{
    USHORT flags = SHORT1FROMMP(mp1);
    if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY) || (flags & (KC_CTRL | KC_ALT))) return false;
    HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
    switch (SHORT2FROMMP(mp2)) {
        case VK_TAB:
            move_tab(dlg, focus, (flags & KC_SHIFT) ? -1 : 1);
            return true;
        case VK_BACKTAB:
            move_tab(dlg, focus, -1);
            return true;
        case VK_LEFT:
        case VK_UP:
            move_in_group(dlg, focus, -1);
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            move_in_group(dlg, focus, 1);
            return true;
        case VK_ENTER:
        case VK_NEWLINE: {
            HWND button =
                is_class(focus, WC_BUTTON) && item_holding(dlg, focus) ? focus : default_button(dlg);
            if (button) WinSendMsg(button, BM_CLICK, MPVOID, MPVOID);
            return true;
        }
        case VK_ESC:
            // Posted as a command, like a close of the window, so that the dialog's own procedure
            // can decide; WinDefDlgProc dismisses with DID_CANCEL.
            WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Building and running a dialog
// ---------------------------------------------------------------------------------------------

std::string item_text(const DialogItem& item)
{
    if (item.text_resource) return std::string(1, '#').append(std::to_string(*item.text_resource));
    return item.text;
}

// Keeps a dialog that would reach past the desktop's top or right edge on the desktop.
void keep_on_desktop(LONG& x, LONG& y, LONG cx, LONG cy)
{
    SIZEL desk = desktop_size();
    if (desk.cx <= 0 || desk.cy <= 0) return;
    // The lower bound is applied last, so a dialog larger than the desktop starts at 0. On a
    // desktop 1000 wide, a dialog 300 wide at 800 moves to 700, and one 1200 wide goes to 0.
    x = std::max<LONG>(0, std::min(x, desk.cx - cx));
    y = std::max<LONG>(0, std::min(y, desk.cy - cy));
}

// Window positions are 16-bit: far-out template values stop at the edge of that range.
SHORT pels(LONG value)
{
    return static_cast<SHORT>(std::clamp<LONG>(value, -32768, 32767));
}

// The frame and its controls in template order; 0 if any of them cannot be made.
HWND create_dialog(HWND parent, HWND owner, const DialogTemplate& t, std::vector<HWND>& windows)
{
    const DialogItem& f = t.items[0];
    ULONG flags = f.frame_flags.value_or(0);
    LONG x = dialog_x_to_pels(f.x), y = dialog_y_to_pels(f.y);
    LONG cx = dialog_x_to_pels(f.cx), cy = dialog_y_to_pels(f.cy);
    if (parent == HWND_DESKTOP) keep_on_desktop(x, y, cx, cy);
    std::string title = item_text(f);
    // Made without WS_VISIBLE: run_dialog shows it after WM_INITDLG, when the dialog procedure has
    // had its chance to fill in the items.
    HWND frame = WinCreateWindow(parent, WC_FRAME, title.c_str(), f.style & ~WS_VISIBLE, pels(x), pels(y),
                                 pels(cx), pels(cy), owner, HWND_TOP, f.id, &flags, nullptr);
    if (!frame) return 0;
    windows.assign(t.items.size(), 0);
    windows[0] = frame;
    for (size_t i = 1; i < t.items.size(); ++i) {
        const DialogItem& item = t.items[i];
        // Pre-order puts a parent before its children, so its window is already made.
        HWND item_parent = windows[static_cast<size_t>(item.parent)];
        std::string text = item_text(item);
        ULONG item_flags = item.frame_flags.value_or(0);
        // The pointer leads into a local or into the template, which lives until run_dialog
        // returns; a control must not keep it longer.
        PVOID ctl = item.frame_flags            ? static_cast<PVOID>(&item_flags)
                    : item.control_data.empty() ? nullptr
                                                : const_cast<uint8_t*>(item.control_data.data());
        // The owner is the frame even for an item nested in another, so that notifications and
        // unused keys reach the dialog.
        windows[i] = WinCreateWindow(item_parent, item.window_class(), text.c_str(), item.style,
                                     pels(dialog_x_to_pels(item.x)), pels(dialog_y_to_pels(item.y)),
                                     pels(dialog_x_to_pels(item.cx)), pels(dialog_y_to_pels(item.cy)), frame,
                                     HWND_TOP, item.id, ctl, nullptr);
        if (!windows[i]) {
            WinDestroyWindow(frame);
            return 0;
        }
    }
    return frame;
}

// Runs the dialog's own loop until it is dismissed; false when WM_QUIT came first.
bool run_modal_loop(HWND dlg)
{
    QMSG qmsg;
    for (;;) {
        RunningDialog* state = running_dialog(dlg);
        // Tested before waiting, as the message just dispatched may have dismissed or destroyed
        // the dialog.
        if (!state || state->dismissed || !WinIsWindow(0, dlg)) return true;
        if (!WinGetMsg(0, &qmsg, 0, 0, 0)) return false;
        WinDispatchMsg(0, &qmsg);
        // The item with the focus is remembered so that WM_SETFOCUS can give it back. The dialog
        // itself is left out, as it would overwrite that item.
        HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
        if (focus && focus != dlg && top_level_of(focus) == top_level_of(dlg) &&
            (state = running_dialog(dlg)))
            state->last_focus = focus;
    }
}

// The top-level window that the dialog makes modal: its owner's, unless that holds the dialog
// itself or takes no input already (an outer dialog keeps its own owner disabled).
HWND modal_owner_of(HWND owner, HWND dlg)
{
    HWND top = owner ? top_level_of(owner) : 0;
    // The caller enables the returned window again at its end, so one already disabled must not be
    // returned: an inner dialog would reopen the owner that the outer one still blocks.
    if (!top || top == HWND_DESKTOP || top == top_level_of(dlg) || !WinIsWindowEnabled(top)) return 0;
    return top;
}

USHORT run_dialog(HWND parent, HWND owner, PFNWP proc, HMODULE hmod, USHORT id, PVOID params)
{
    if (hmod != 0) return DID_ERROR;
    auto t = read_dialog_template(find_resource(RT_DIALOG, id));
    if (!t || t->items[0].predefined_class != WC_FRAME) return DID_ERROR;
    if (owner && !WinIsWindow(0, owner)) owner = 0;

    std::vector<HWND> windows;
    HWND dlg = create_dialog(parent, owner, *t, windows);
    if (!dlg) return DID_ERROR;
    // Entered before WM_INITDLG, since WinDismissDlg called from there works only on a registered
    // dialog.
    running()[dlg] = RunningDialog{};
    WinSubclassWindow(dlg, proc ? proc : WinDefDlgProc);

    // WM_INITDLG that returns FALSE leaves the focus to us: the named item, else the first tab stop.
    HWND named = t->focus_item ? windows[*t->focus_item] : 0;
    HWND candidate = named && can_take_focus(named) ? named : first_tab_stop(dlg);
    bool focus_set = WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(candidate), params) != 0;
    if (!focus_set && WinIsWindow(0, dlg)) {
        if (candidate) {
            focus_item(candidate);
        } else {
            WinSetFocus(HWND_DESKTOP, dlg);
        }
    }

    HWND modal_owner = 0;
    bool quit = false;
    // A dialog dismissed in WM_INITDLG is not shown and goes straight to the cleanup.
    if (RunningDialog* state = running_dialog(dlg); state && !state->dismissed && WinIsWindow(0, dlg)) {
        WinShowWindow(dlg, TRUE);
        modal_owner = modal_owner_of(owner, dlg);
        if (modal_owner) WinEnableWindow(modal_owner, FALSE);
        quit = !run_modal_loop(dlg);
    }

    // Without a dismissal, as after WM_QUIT or a destroyed window, the result is DID_ERROR.
    RunningDialog* state = running_dialog(dlg);
    USHORT result = state && state->dismissed ? state->result : DID_ERROR;
    running().erase(dlg);
    // The owner is enabled before the dialog goes, so that it can take activation and the focus
    // again.
    if (modal_owner && WinIsWindow(0, modal_owner)) WinEnableWindow(modal_owner, TRUE);
    if (WinIsWindow(0, dlg)) WinDestroyWindow(dlg);
    if (owner && WinIsWindow(0, owner)) WinSetFocus(HWND_DESKTOP, owner);
    if (quit) WinPostMsg(0, WM_QUIT, MPVOID, MPVOID);  // the loop outside ends too
    return result;
}

MRESULT default_dialog_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_INITDLG:
            return MRFROMSHORT(FALSE);
        case WM_COMMAND:
            // The command id becomes the dialog's result: a push button with id 1 makes WinDlgBox
            // return 1.
            WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
            return 0;
        case WM_CLOSE:
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return 0;
        case WM_CONTROL:
            return 0;
        case WM_CHAR:
            return MRFROMSHORT(dialog_key(hwnd, mp1, mp2) ? TRUE : FALSE);
        case WM_SETFOCUS:
            if (SHORT1FROMMP(mp2)) {
                RunningDialog* state = running_dialog(hwnd);
                HWND back =
                    state && state->last_focus && WinIsWindow(0, state->last_focus) ? state->last_focus : 0;
                if (back && item_holding(hwnd, back)) {
                    WinSetFocus(HWND_DESKTOP, back);
                    return 0;
                }
            }
            break;
        default:
            break;
    }
    PFNWP frame = class_procedure(WC_FRAME);
    return frame ? frame(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// With an average width of 6, 50 units are 75 pels.
LONG dialog_x_to_pels(LONG units)
{
    return scale(units, host::Font::system().metrics().avg_char_width, 4);
}
LONG dialog_y_to_pels(LONG units)
{
    return scale(units, host::Font::system().metrics().height, 8);
}

}  // namespace lx::win

using namespace lx::win;

USHORT WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                 PVOID pCreateParams)
{
    USHORT result = run_dialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    LX_TRACE("WinDlgBox", result, hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    return result;
}

// The first result stands: a second call, or one for a window that is not a running dialog,
// returns FALSE and changes nothing. The items stay readable until WinDlgBox destroys the window.
BOOL WinDismissDlg(HWND hwndDlg, USHORT usResult)
{
    RunningDialog* state = running_dialog(hwndDlg);
    BOOL ok = FALSE;
    if (state && !state->dismissed) {
        state->dismissed = true;
        state->result = usResult;
        WinShowWindow(hwndDlg, FALSE);
        WinPostMsg(hwndDlg, WM_NULL, MPVOID, MPVOID);  // wakes the dialog's loop
        ok = TRUE;
    }
    LX_TRACE("WinDismissDlg", ok, hwndDlg, usResult);
    return ok;
}

MRESULT WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT mr = default_dialog_proc(hwndDlg, msg, mp1, mp2);
    LX_TRACE("WinDefDlgProc", mr, hwndDlg, msg, mp1, mp2);
    return mr;
}

// An item's text is the item's own: the dialog manager asks it as WinSetWindowText and
// WinQueryWindowText do.
BOOL WinSetDlgItemText(HWND hwndDlg, USHORT idItem, PCSZ pszText)
{
    HWND item = hwndDlg ? WinWindowFromID(hwndDlg, idItem) : 0;
    BOOL ok = item && pszText ? WinSetWindowText(item, pszText) : FALSE;
    LX_TRACE("WinSetDlgItemText", ok, hwndDlg, idItem, pszText);
    return ok;
}

USHORT WinQueryDlgItemText(HWND hwndDlg, USHORT idItem, SHORT cchBufferMax, PSZ pchBuffer)
{
    USHORT copied = 0;
    if (pchBuffer && cchBufferMax > 0) {
        // Terminated first, so that an unknown item leaves an empty string.
        pchBuffer[0] = '\0';
        HWND item = hwndDlg ? WinWindowFromID(hwndDlg, idItem) : 0;
        if (item) copied = static_cast<USHORT>(WinQueryWindowText(item, cchBufferMax, pchBuffer));
    }
    LX_TRACE("WinQueryDlgItemText", copied, hwndDlg, idItem, cchBufferMax, pchBuffer);
    return copied;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    HWND item = hwndDlg ? WinWindowFromID(hwndDlg, idItem) : 0;
    MRESULT mr = item ? WinSendMsg(item, msg, mp1, mp2) : MRFROMSHORT(0);
    LX_TRACE("WinSendDlgItemMsg", mr, hwndDlg, idItem, msg, mp1, mp2);
    return mr;
}
