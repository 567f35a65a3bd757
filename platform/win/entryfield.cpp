// WC_ENTRYFIELD: one line of editable code page 850 text with a caret, mouse and Shift+arrow
// selection, insert and overwrite, the host clipboard and a text limit (32 unless EM_SETTEXTLIMIT).
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/host/font.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/controls.h"
#include "platform/win/desktop.h"
#include "platform/win/entryfield_text.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/timer.h"
#include "platform/win/window_data.h"
#include "platform/win/window_info.h"
#include "platform/win/window_text.h"

namespace lx::win {

namespace {

constexpr USHORT kBlinkTimer = 1;
constexpr USHORT kDragTimer = 2;
constexpr ULONG kBlinkMs = 530;
constexpr ULONG kDragMs = 50;
constexpr LONG kPadX = 3;  // between the border and the text, at 1x
constexpr LONG kPadY = 2;

// Per-window state of an entry field; the text is nowhere else.
struct EntryFieldData : WindowData {
    EntryText text;
    LONG scroll = 0;  // pels of the text scrolled out to the left
    bool focused = false;
    bool caret_shown = true;  // blink phase
    bool selecting = false;   // button 1 down: the pointer moves the caret, the anchor stays
    LONG pointer_x = 0;       // last pointer position while selecting
    bool changed = false;     // for EM_QUERYCHANGED
    TextReporter reported;    // what assistive technology has been told
};

// Null until create has attached the state; the window procedure leaves messages before that to
// default processing.
EntryFieldData* data(HWND hwnd)
{
    return data_of<EntryFieldData>(hwnd);
}

const host::Font& font()
{
    return host::Font::system();
}

bool has_margin(HWND hwnd)
{
    return window_style(hwnd) & ES_MARGIN;
}

// The border and padding that ES_MARGIN adds round the text.
LONG margin_x()
{
    return style::whole_scale() + style::scaled(kPadX);
}
LONG margin_y()
{
    return style::whole_scale() + style::scaled(kPadY);
}

// Painting, scrolling and hit testing all start from this rectangle, so text and pointer agree; y
// goes up.
RECTL text_area(HWND hwnd)
{
    RECTL r = control_rect(hwnd);
    LONG dx = has_margin(hwnd) ? margin_x() : style::whole_scale(), dy = has_margin(hwnd) ? margin_y() : 0;
    return RECTL{r.xLeft + dx, r.yBottom + dy, r.xRight - dx, r.yTop - dy};
}

// x of every caret position 0 .. size from the start of the text.
std::vector<LONG> caret_offsets(std::string_view text)
{
    // One entry more than there are characters, so it is not empty and its last entry is the whole
    // width: widths 6, 4 and 7 give 0, 6, 10, 17.
    std::vector<LONG> x(text.size() + 1, 0);
    for (size_t i = 0; i < text.size(); ++i) x[i + 1] = x[i] + font().text_width(text.substr(i, 1));
    return x;
}

void keep_caret_visible(HWND hwnd, EntryFieldData* d)
{
    RECTL t = text_area(hwnd);
    LONG width = std::max<LONG>(1, t.xRight - t.xLeft);
    auto x = caret_offsets(d->text.text());
    LONG caret = x[d->text.caret()], total = x.back();
    // Past an edge, the text jumps by a further quarter of the width, so that the next key does
    // not scroll again. With width 100, scroll 0 and the caret at 150, scroll becomes 150 - 100 +
    // 1 + 25 = 76 and the caret stands at 74.
    if (caret - d->scroll > width - 1) d->scroll = caret - width + 1 + width / 4;
    if (caret < d->scroll) d->scroll = caret - width / 4;
    // Also pulls the text back after a deletion; the 2 pels extra leave room for the caret behind
    // the last character. A total of 150 at width 100 allows 52 at most.
    d->scroll = std::clamp<LONG>(d->scroll, 0, std::max<LONG>(0, total - width + 2));
}

size_t position_at(HWND hwnd, const EntryFieldData* d, LONG window_x)
{
    auto x = caret_offsets(d->text.text());
    LONG want = window_x - text_area(hwnd).xLeft + d->scroll;
    size_t best = 0;
    // The nearest caret position wins, and the left one on a tie: for offsets 0, 6 and 10, a point
    // at 3 gives 0 and one at 4 gives 1. Points outside the text give its start or end.
    for (size_t i = 1; i < x.size(); ++i)
        if (std::abs(x[i] - want) < std::abs(x[best] - want)) best = i;
    return best;
}

// To be called after a change of text, caret or selection. The scroll comes first because painting
// uses it, and the caret restarts in its visible phase so that it can be followed while keys
// repeat.
void refresh(HWND hwnd, EntryFieldData* d)
{
    keep_caret_visible(hwnd, d);
    d->caret_shown = true;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    const EntryText& t = d->text;
    d->reported.report(hwnd, t.text(), t.caret(), t.selection_start(), t.selection_end());
}

// After every change of the text: the changed flag and EN_CHANGE.
void text_changed(HWND hwnd, EntryFieldData* d)
{
    // Set before the owner hears of it, so that EM_QUERYCHANGED sent from its EN_CHANGE handler
    // answers TRUE.
    d->changed = true;
    refresh(hwnd, d);
    notify_owner(hwnd, EN_CHANGE);
}

// WM_SETWINDOWPARAMS: the text replaced (cut to the limit), the caret at its start.
bool set_text(HWND hwnd, EntryFieldData* d, const WNDPARAMS* params)
{
    std::optional<std::string_view> text = text_to_set(params);
    if (!text) return false;
    d->text.set_text(*text);
    d->scroll = 0;
    text_changed(hwnd, d);
    return true;
}

void set_limit(HWND hwnd, EntryFieldData* d, USHORT limit)
{
    // Tested before the new limit is applied, which cuts the text. Going from 40 characters to a
    // limit of 32 sends EN_CHANGE; a limit that the text fits sends nothing.
    bool cut = d->text.text().size() > limit;
    d->text.set_limit(limit);
    if (cut) text_changed(hwnd, d);
}

void copy(const EntryFieldData* d)
{
    if (d->text.has_selection()) set_clipboard_text(d->text.selected_text());
}

void cut(HWND hwnd, EntryFieldData* d)
{
    if (!d->text.has_selection()) return;
    copy(d);
    d->text.delete_selection();
    text_changed(hwnd, d);
}

void paste(HWND hwnd, EntryFieldData* d)
{
    if (d->text.paste(clipboard_text())) text_changed(hwnd, d);
}

void clear(HWND hwnd, EntryFieldData* d)
{
    if (d->text.delete_selection()) text_changed(hwnd, d);
}

// True means the key is used up, which also holds for Backspace and Delete with nothing to delete,
// so they do not go on to the dialog. Those two leave early, as text_changed has refreshed
// already; the other keys share the refresh at the end.
bool virtual_key(HWND hwnd, EntryFieldData* d, USHORT vk, bool shift, bool ctrl)
{
    EntryText& t = d->text;
    switch (vk) {
        case VK_LEFT:
            if (ctrl) {
                t.word_left(shift);
            } else {
                t.move_left(shift);
            }
            break;
        case VK_RIGHT:
            if (ctrl) {
                t.word_right(shift);
            } else {
                t.move_right(shift);
            }
            break;
        case VK_HOME:
            t.home(shift);
            break;
        case VK_END:
            t.end(shift);
            break;
        case VK_BACKSPACE:
            if (t.backspace()) text_changed(hwnd, d);
            return true;
        case VK_DELETE:
            if (shift) {
                cut(hwnd, d);
            } else if (t.delete_forward()) {
                text_changed(hwnd, d);
            }
            return true;
        case VK_INSERT:
            if (ctrl) {
                copy(d);
            } else if (shift) {
                paste(hwnd, d);
            } else {
                t.toggle_insert_mode();
            }
            break;
        default:
            // Keys such as Tab, Esc and the vertical arrows are not used here; the default
            // processing sends them to the owner, where the dialog moves the focus or cancels.
            return false;
    }
    refresh(hwnd, d);
    return true;
}

// Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A, whether the character comes as the letter or as its control code.
bool control_key(HWND hwnd, EntryFieldData* d, USHORT ch)
{
    // Ctrl+C may come as 3, which gives 3 + 0x60 = 0x63, or as C, 0x43, where setting bit 0x20
    // gives 0x63 too: both are 'c'.
    unsigned letter = ch < 0x20 ? ch + 0x60 : (ch | 0x20);
    switch (letter) {
        case 'x':
            cut(hwnd, d);
            return true;
        case 'c':
            copy(d);
            return true;
        case 'v':
            paste(hwnd, d);
            return true;
        case 'a':
            d->text.select_all();
            refresh(hwnd, d);
            return true;
        default:
            return false;
    }
}

bool key(HWND hwnd, EntryFieldData* d, MPARAM mp1, MPARAM mp2)
{
    USHORT flags = SHORT1FROMMP(mp1);
    if (flags & KC_KEYUP) return false;
    USHORT ch = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
    bool shift = flags & KC_SHIFT, ctrl = flags & KC_CTRL, alt = flags & KC_ALT;
    // Alt with a letter or digit is a mnemonic for someone else; a symbol typed with Alt held is
    // what a right Alt (AltGr) key types on many layouts.
    bool typed = (flags & KC_CHAR) && ch >= 0x20 && ch <= 0xff;
    // Testing typed first keeps the argument of isalnum in the range of an unsigned char, outside
    // which its behaviour is undefined.
    bool symbol = typed && !std::isalnum(ch);
    if (alt && !symbol) return false;
    // A key can carry a virtual key and a character at once, so one that virtual_key does not use
    // is still tried as a character.
    if (!alt && (flags & KC_VIRTUALKEY) && virtual_key(hwnd, d, vk, shift, ctrl)) return true;
    if (!(flags & KC_CHAR)) return false;
    // Ctrl with Alt goes on to typing, because AltGr can arrive as both.
    if (ctrl && !alt) return control_key(hwnd, d, ch);
    if (ch < 0x20 || ch > 0xff) return false;
    // A character refused is used up too, so it does not reach the dialog.
    if (d->text.type(static_cast<unsigned char>(ch))) {
        text_changed(hwnd, d);
    } else {
        refresh(hwnd, d);
    }
    return true;
}

void mouse_down(HWND hwnd, EntryFieldData* d, MPARAM mp1, bool double_click)
{
    if (!d->focused) WinSetFocus(HWND_DESKTOP, hwnd);
    if (double_click) {
        d->text.select_all();
    } else {
        // The coordinate is signed. With Shift held the anchor stays and the selection reaches to
        // the pointer.
        d->text.move_to(position_at(hwnd, d, static_cast<SHORT>(SHORT1FROMMP(mp1))), key_is_down(VK_SHIFT));
        d->selecting = true;
        d->pointer_x = static_cast<SHORT>(SHORT1FROMMP(mp1));
        // Capture brings the moves and the release here when the pointer leaves the field, and the
        // timer keeps the text scrolling while the pointer rests outside.
        WinSetCapture(HWND_DESKTOP, hwnd);
        start_timer(hwnd, kDragTimer, kDragMs);
    }
    refresh(hwnd, d);
}

void mouse_move(HWND hwnd, EntryFieldData* d, MPARAM mp1)
{
    if (!d->selecting) return;
    d->pointer_x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    size_t at = position_at(hwnd, d, d->pointer_x);
    if (at == d->text.caret()) return;
    d->text.move_to(at, true);
    refresh(hwnd, d);
}

void mouse_up(HWND hwnd, EntryFieldData* d)
{
    // focus_changed calls this as well, so the capture is given up only if a drag of this field
    // took it.
    if (!d->selecting) return;
    d->selecting = false;
    stop_timer(hwnd, kDragTimer);
    WinSetCapture(HWND_DESKTOP, 0);
}

// While selecting with the pointer beyond either end, the text scrolls a character per tick.
void drag_tick(HWND hwnd, EntryFieldData* d)
{
    // mouse_move handles a pointer inside the field. Outside, the caret moves one place with the
    // anchor kept, and refresh scrolls to follow it.
    RECTL t = text_area(hwnd);
    if (d->pointer_x < t.xLeft) {
        d->text.move_left(true);
    } else if (d->pointer_x >= t.xRight) {
        d->text.move_right(true);
    } else {
        return;
    }
    refresh(hwnd, d);
}

void timer(HWND hwnd, EntryFieldData* d, USHORT id)
{
    if (id == kDragTimer) {
        drag_tick(hwnd, d);
    } else if (id == kBlinkTimer && d->focused) {
        // The focus test drops a tick that arrives after the focus has gone.
        d->caret_shown = !d->caret_shown;
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
}

// Losing the focus ends a drag in progress too, releasing the capture and the drag timer; the
// selection stays but paint shows it only with the focus. The owner is told last, when the state
// is settled.
void focus_changed(HWND hwnd, EntryFieldData* d, bool gained)
{
    d->focused = gained;
    d->caret_shown = true;
    if (gained) {
        start_timer(hwnd, kBlinkTimer, kBlinkMs);
    } else {
        stop_timer(hwnd, kBlinkTimer);
        mouse_up(hwnd, d);
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
    notify_owner(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

void paint(HWND hwnd, const EntryFieldData* d)
{
    RECTL area = text_area(hwnd);
    const EntryText& t = d->text;
    paint_window(hwnd, [&](const style::Canvas& c, const RECTL& r) {
        if (has_margin(hwnd)) {
            style::entry_frame(c, r, d->focused);
        } else {
            style::fill(c, r, style::colour::window);
        }
        // Scrolled text starts left of the area, so the clip is what keeps it off the frame and
        // padding.
        RECTL clip = rect_intersect(c.clip, area);
        if (rect_empty(clip)) return;
        style::Canvas inner{c.surface, clip};
        host::FontMetrics m = font().metrics();
        // y goes up, so the space below the text and the part under the baseline are added to the
        // bottom. For an area from 2 to 22, height 16 and ascent 12, that is 2 + 2 + 4 = 8.
        LONG baseline = area.yBottom + (area.yTop - area.yBottom - m.height) / 2 + (m.height - m.ascent);
        auto x = caret_offsets(t.text());
        LONG x0 = area.xLeft - d->scroll;
        font().draw(c.surface, clip, x0, baseline, t.text(), style::colour::text);
        // The selected text is drawn a second time over its highlight; the caret offsets put it
        // where the first drawing had it.
        if (d->focused && t.has_selection()) {
            LONG s0 = x0 + x[t.selection_start()], s1 = x0 + x[t.selection_end()];
            style::fill(inner, RECTL{s0, area.yBottom, s1, area.yTop}, style::colour::highlight);
            font().draw(c.surface, clip, s0, baseline, t.selected_text(), style::colour::highlight_text);
        }
        if (d->focused && d->caret_shown) {
            LONG cx = x0 + x[t.caret()];
            // Inserting shows a thin upright bar. Overwriting underlines the character that the
            // next key replaces, and at the end of the text, with none to underline, shows a block
            // of average width.
            if (t.insert_mode() || t.caret() >= t.text().size()) {
                style::fill(
                    inner,
                    RECTL{cx, area.yBottom, cx + (t.insert_mode() ? style::whole_scale() : m.avg_char_width),
                          area.yTop},
                    style::colour::text);
            } else {
                style::fill(
                    inner,
                    RECTL{cx, area.yBottom, x0 + x[t.caret() + 1], area.yBottom + 2 * style::whole_scale()},
                    style::colour::text);
            }
        }
    });
}

void create(HWND hwnd, const CREATESTRUCT* cs)
{
    auto d = std::make_unique<EntryFieldData>();
    // Set directly, so the initial text gives no EN_CHANGE and does not count as changed.
    if (cs && cs->pszText) d->text.set_text(cs->pszText);
    // Attached before WinSetWindowPos, whose messages reach a window procedure that needs the
    // state.
    set_window_data(hwnd, std::move(d));
    // The margin lies round the given box, so that a box one line high still shows a whole line.
    if (cs && (cs->flStyle & ES_MARGIN)) {
        // With margins 4 and 3, a box of 60 by 12 at (10, 20) becomes 68 by 18 at (6, 17).
        auto mx = static_cast<SHORT>(margin_x()), my = static_cast<SHORT>(margin_y());
        WinSetWindowPos(hwnd, 0, static_cast<SHORT>(cs->x - mx), static_cast<SHORT>(cs->y - my),
                        static_cast<SHORT>(cs->cx + 2 * mx), static_cast<SHORT>(cs->cy + 2 * my),
                        SWP_MOVE | SWP_SIZE);
    }
}

// An entry: its text, caret and selection, and edits that are typed in, character by character,
// with the notifications typing gives.
class EntryFieldAccessible : public Accessible {
public:
    void describe(HWND hwnd, a11y::Description& d) const override
    {
        d.role = a11y::Role::entry;
        d.interfaces |= a11y::Interface::text | a11y::Interface::editable_text;
        d.states |= a11y::State::focusable | a11y::State::single_line;
        if (d.states & a11y::State::enabled) d.states |= a11y::State::editable;
        name_from_label(hwnd, d);
        describe_by_values(WinQueryWindow(hwnd, QW_PARENT, FALSE), d);
    }

    bool text(HWND hwnd, a11y::TextState* out) const override
    {
        const EntryFieldData* d = data(hwnd);
        if (!d) return false;
        const EntryText& t = d->text;
        *out = a11y::TextState{t.text(), static_cast<int>(t.caret()), static_cast<int>(t.selection_start()),
                               static_cast<int>(t.selection_end())};
        return true;
    }

    std::optional<a11y::Rect> character_extents(HWND hwnd, int offset) const override
    {
        const EntryFieldData* d = data(hwnd);
        // The offset just after the last character is valid too, as a caret position; it gets a
        // width of 1 pel.
        if (!d || offset < 0 || static_cast<size_t>(offset) > d->text.text().size()) return std::nullopt;
        auto x = caret_offsets(d->text.text());
        auto at = static_cast<size_t>(offset);
        RECTL area = text_area(hwnd);
        LONG x0 = area.xLeft - d->scroll;
        LONG right = at + 1 < x.size() ? x0 + x[at + 1] : x0 + x[at] + 1;
        return screen_rect(hwnd, RECTL{x0 + x[at], area.yBottom, right, area.yTop});
    }

    int offset_at_point(HWND hwnd, int x, int y) const override
    {
        const EntryFieldData* d = data(hwnd);
        a11y::Rect r = screen_rect(hwnd);
        if (!d || !r.contains(x, y)) return -1;
        // One line of text needs no y; x is turned from screen to window coordinates first.
        return static_cast<int>(position_at(hwnd, d, x - r.x));
    }

    bool set_text_selection(HWND hwnd, int start, int end) const override
    {
        EntryFieldData* d = data(hwnd);
        if (!d || start < 0 || end < 0) return false;
        d->text.select(static_cast<size_t>(start), static_cast<size_t>(end));
        refresh(hwnd, d);
        return true;
    }

    bool replace_text(HWND hwnd, int start, int end, std::string_view cp850) const override
    {
        if (!set_text_selection(hwnd, start, end) || !accepts_input(hwnd)) return false;
        // Typing replaces the selection by itself, so Delete is needed only for an empty
        // replacement.
        if (cp850.empty() && start != end)
            WinSendMsg(hwnd, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_DELETE));
        for (unsigned char c : cp850) {
            // key refuses a control character, which would then go on to the owner.
            if (c < 0x20) continue;
            // Looked up anew for each character, since the owner may destroy the field while
            // handling EN_CHANGE.
            const EntryFieldData* d = data(hwnd);
            if (!d) break;
            auto before = std::tuple(d->text.caret(), d->text.anchor(), d->text.text().size());
            WinSendMsg(hwnd, WM_CHAR, MPFROM2SHORT(KC_CHAR, 1), MPFROM2SHORT(c, 0));
            // A character refused changes nothing, and every one after it would be refused too
            // (the field is full): the rest of a long text is not typed in vain.
            d = data(hwnd);
            if (!d || std::tuple(d->text.caret(), d->text.anchor(), d->text.text().size()) == before) break;
        }
        return true;
    }
};

}  // namespace

const Accessible& entryfield_accessible()
{
    static const EntryFieldAccessible a;
    return a;
}

MRESULT entryfield_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    EntryFieldData* d = data(hwnd);
    if (!d && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE:
            create(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
            return 0;
        case WM_DESTROY:
            stop_timer(hwnd, kBlinkTimer);
            stop_timer(hwnd, kDragTimer);
            return 0;
        case WM_PAINT:
            paint(hwnd, d);
            return 0;
        case WM_SETFOCUS:
            focus_changed(hwnd, d, SHORT1FROMMP(mp2) != 0);
            return 0;
        case WM_TIMER:
            timer(hwnd, d, SHORT1FROMMP(mp1));
            return 0;
        case WM_CHAR:
            if (key(hwnd, d, mp1, mp2)) return MRFROMSHORT(TRUE);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1DOWN:
            mouse_down(hwnd, d, mp1, false);
            return MRFROMSHORT(TRUE);
        case WM_BUTTON1DBLCLK:
            mouse_down(hwnd, d, mp1, true);
            return MRFROMSHORT(TRUE);
        case WM_MOUSEMOVE:
            mouse_move(hwnd, d, mp1);
            // The default processing sets the arrow pointer.
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            mouse_up(hwnd, d);
            return MRFROMSHORT(TRUE);
        case WM_SETWINDOWPARAMS:
            return MRFROMSHORT(set_text(hwnd, d, static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1))));
        case WM_QUERYWINDOWPARAMS:
            return MRFROMSHORT(answer_text_query(static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)), d->text.text()));
        case EM_SETTEXTLIMIT:
            set_limit(hwnd, d, SHORT1FROMMP(mp1));
            return MRFROMSHORT(TRUE);
        case EM_QUERYSEL:
            return MRFROM2SHORT(d->text.selection_start(), d->text.selection_end());
        case EM_SETSEL:
            d->text.select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            refresh(hwnd, d);
            return MRFROMSHORT(TRUE);
        case EM_QUERYCHANGED: {
            // Asking clears the flag, so a second query answers FALSE until the text changes
            // again.
            bool changed = d->changed;
            d->changed = false;
            return MRFROMSHORT(changed);
        }
        case EM_CUT:
            cut(hwnd, d);
            return MRFROMSHORT(TRUE);
        case EM_COPY:
            copy(d);
            return MRFROMSHORT(TRUE);
        case EM_CLEAR:
            clear(hwnd, d);
            return MRFROMSHORT(TRUE);
        case EM_PASTE:
            paste(hwnd, d);
            return MRFROMSHORT(TRUE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace lx::win
