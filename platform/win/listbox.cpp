// WC_LISTBOX with single selection: at most 32,767 items kept by ListItems (so that every index
// fits 16 bits), rows of one line, a vertical scroll bar (arrows, page areas, thumb), mouse, wheel
// and keyboard selection, and LN_* notifications to the owner as WM_CONTROL (id, code).
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/host/font.h"
#include "platform/win/controls.h"
#include "platform/win/listbox_items.h"
#include "platform/win/listbox_view.h"
#include "platform/win/paint.h"
#include "platform/win/timer.h"
#include "platform/win/window_data.h"

namespace lx::win {

namespace {

// Runs a single-selection list box as one window procedure over a ListBoxData kept per window.
// Message handlers funnel into select(), which moves the selection, and set_top(), which scrolls;
// both store the new state before they notify the owner, while insertion and deletion adjust the
// indexes directly. Geometry is not stored: layout_of() derives it from the window size, the item
// count and the top item, so hit testing, scrolling and painting work from the same rectangles. A
// button press records a Part and captures the pointer, and moves and timer ticks then act on that
// part until release or loss of focus.
constexpr LONG kNone = -1;
constexpr LONG kMaxItems = 32767;  // every index fits the 16 bits that messages carry
constexpr LONG kWheelRows = 3;
constexpr LONG kMinThumb = 12;  // at 1x
constexpr USHORT kRepeatTimer = 1;
// An arrow or page area held down waits this long before it repeats, then repeat_tick() switches
// to the shorter kRepeatMs.
constexpr ULONG kFirstRepeatMs = 300;
constexpr ULONG kRepeatMs = 50;

enum class Part { none, rows, up_arrow, down_arrow, page_up, page_down, thumb };

// Per-window state of a list box.
struct ListBoxData : WindowData {
    ListItems items;
    LONG selection = kNone;  // the selected item
    // Follows the selection but outlives it: clearing the selection leaves the mark in place, and
    // the next arrow key starts from here.
    LONG cursor = 0;         // the item that shows the focus mark
    LONG top = 0;            // the first visible item
    bool focused = false;
    // Anything but none means that this window has taken the capture and started the repeat timer;
    // mouse_up() undoes all three together.
    Part pressed = Part::none;    // what button 1 went down on, while it is held
    bool pointer_inside = false;  // on the pressed part, for arrow and page repeats
    // The last y seen while the button is held. Timer ticks carry no position, so repeat_tick()
    // works from this one.
    LONG pointer_y = 0;
    LONG thumb_grab = 0;  // pels from the thumb's top edge to where it was grabbed
};

// Where everything lies, in window coordinates.
struct Layout {
    // PM coordinates grow upwards, so the first visible row touches rows.yTop and later rows lie
    // at smaller y.
    RECTL rows;      // the item rows, inside the border, left of the scroll bar
    RECTL bar;       // the scroll bar
    RECTL up, down;  // its arrows
    RECTL track;     // between the arrows
    RECTL thumb;     // empty when everything is visible
    LONG row_height;
    // At least 1, even in a window lower than one row, so paging and scrolling have a row to move
    // by.
    LONG full_rows;  // rows that fit whole
};

ListBoxData* data(HWND hwnd)
{
    return data_of<ListBoxData>(hwnd);
}

LONG count_of(const ListBoxData* d)
{
    return static_cast<LONG>(d->items.size());
}

LONG row_height()
{
    return host::Font::system().metrics().height + style::scaled(2);
}

LONG max_top(const ListBoxData* d, const Layout& l)
{
    // The largest top that still fills the window: 40 items with 10 full rows give 30. It is 0
    // when everything fits, which pins the list to its start.
    return std::max<LONG>(0, count_of(d) - l.full_rows);
}

// Works from the outside in: border, bar, rows, arrows, track, then thumb. The order matters,
// because max_top() reads full_rows from the half-built layout when the thumb is placed.
Layout layout_of(HWND hwnd, const ListBoxData* d)
{
    RECTL r = control_rect(hwnd);
    Layout l{};
    l.row_height = row_height();
    LONG bar_width = std::max<LONG>(style::scaled(15), host::Font::system().metrics().height);
    LONG border = style::whole_scale();
    RECTL inner{r.xLeft + border, r.yBottom + border, r.xRight - border, r.yTop - border};
    // In a window narrower than the bar, the bar is cut at the left border and the row area
    // shrinks to zero width rather than going negative.
    l.bar = RECTL{std::max(inner.xLeft, inner.xRight - bar_width), inner.yBottom, inner.xRight, inner.yTop};
    l.rows = RECTL{inner.xLeft, inner.yBottom, l.bar.xLeft, inner.yTop};
    l.full_rows = std::max<LONG>(1, (l.rows.yTop - l.rows.yBottom) / l.row_height);
    // Half the bar's height at most, so the two arrows cannot overlap in a low window; the track
    // between them may then be empty.
    LONG arrow = std::min(bar_width, (l.bar.yTop - l.bar.yBottom) / 2);
    l.up = RECTL{l.bar.xLeft, l.bar.yTop - arrow, l.bar.xRight, l.bar.yTop};
    l.down = RECTL{l.bar.xLeft, l.bar.yBottom, l.bar.xRight, l.bar.yBottom + arrow};
    l.track = RECTL{l.bar.xLeft, l.down.yTop, l.bar.xRight, l.up.yBottom};
    LONG count = count_of(d), track = l.track.yTop - l.track.yBottom;
    if (count > l.full_rows && track > 0) {
        // The thumb takes the visible share of the track: 200 pels with 10 of 40 rows in sight
        // give 50. The minimum length is itself limited to the track, because std::clamp needs its
        // lower bound not to exceed its upper one. The product is taken in 64 bits so that it
        // cannot overflow.
        LONG length = std::clamp<LONG>(static_cast<LONG>(int64_t{track} * l.full_rows / count),
                                       std::min(style::scaled(kMinThumb), track), track);
        // Maps 0..max_top onto the free part of the track, measured down from its top. With a
        // track of 200, a thumb of 50, max_top 30 and top 15 the offset is 150 * 15 / 30 = 75.
        // drag_thumb() does the reverse.
        LONG offset = static_cast<LONG>(int64_t{track - length} * d->top / std::max<LONG>(1, max_top(d, l)));
        l.thumb = RECTL{l.track.xLeft, l.track.yTop - offset - length, l.track.xRight, l.track.yTop - offset};
    } else {
        // Zero height at the top of the track, so a click anywhere in the track counts as
        // page_down, which set_top() then clamps to no movement.
        l.thumb = RECTL{l.track.xLeft, l.track.yTop, l.track.xRight, l.track.yTop};
    }
    return l;
}

Part part_at(const Layout& l, LONG x, LONG y)
{
    if (rect_contains(l.rows, x, y)) return Part::rows;
    if (rect_contains(l.up, x, y)) return Part::up_arrow;
    if (rect_contains(l.down, x, y)) return Part::down_arrow;
    // The thumb lies within the track, so it has to be tested first; what remains of the track is
    // a page area above or below it.
    if (rect_contains(l.thumb, x, y)) return Part::thumb;
    if (rect_contains(l.track, x, y)) return y >= l.thumb.yTop ? Part::page_up : Part::page_down;
    return Part::none;
}

// The item under a point of the row area (clamped to the visible rows); kNone past the last item.
LONG item_at(const ListBoxData* d, const Layout& l, LONG y)
{
    // Counts rows downwards from the top edge: with 18-pel rows, the first 18 pels give row 0 and
    // the next one gives row 1. The upper limit is full_rows, not full_rows - 1, so that a partly
    // visible last row can be hit too.
    LONG row = std::clamp<LONG>((l.rows.yTop - 1 - y) / l.row_height, 0, l.full_rows);
    // Division rounds toward zero and the clamp stops at 0, so a point above the rows needs this
    // to mean the item before the top one.
    if (y >= l.rows.yTop) row = -1;
    LONG item = d->top + row;
    return item < count_of(d) ? std::max<LONG>(item, 0) : kNone;
}

void invalidate(HWND hwnd)
{
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Scrolls so that `top` is the first visible item; LN_SCROLL when it moved and `notify`.
bool set_top(HWND hwnd, ListBoxData* d, LONG top, bool notify)
{
    // Callers may pass any value, such as top minus a page; clamping happens here, once, against
    // the current item count and window size.
    top = std::clamp<LONG>(top, 0, max_top(d, layout_of(hwnd, d)));
    if (top == d->top) return false;
    d->top = top;
    invalidate(hwnd);
    // Sent after d->top is stored, so an owner that asks for the top index while handling
    // LN_SCROLL gets the new one.
    if (notify) notify_owner(hwnd, LN_SCROLL);
    return true;
}

// Scrolls by the least amount that brings the item wholly into view. With top 5 and 10 full rows,
// item 15 gives top 6, item 3 gives top 3, and items 5 to 14 leave the list alone.
void show_item(HWND hwnd, ListBoxData* d, LONG item, bool notify)
{
    Layout l = layout_of(hwnd, d);
    if (item < d->top) {
        set_top(hwnd, d, item, notify);
    } else if (item >= d->top + l.full_rows) {
        set_top(hwnd, d, item - l.full_rows + 1, notify);
    }
}

// Selects `item` (kNone: nothing) and shows it; LN_SELECT when the selection changed.
void select(HWND hwnd, ListBoxData* d, LONG item, bool user)
{
    // An empty list has no valid index, and the clamp below would get an upper bound of -1.
    if (count_of(d) == 0) item = kNone;
    if (item != kNone) item = std::clamp<LONG>(item, 0, count_of(d) - 1);
    LONG old = d->selection;
    d->selection = item;
    if (item != kNone) d->cursor = item;
    invalidate(hwnd);
    // Selecting the same item again sends no LN_SELECT, though the code below still scrolls it
    // back into view. `user` governs LN_SCROLL alone: a selection changed by LM_SELECTITEM is
    // reported to the owner as well.
    if (old != item) {
        report_list_selection(hwnd, old, item);
        notify_owner(hwnd, LN_SELECT);
    }
    if (item != kNone) show_item(hwnd, d, item, user);
}

// Returns the index where the item landed, which for a sorted insertion the caller cannot know
// beforehand, or kListInsertError for a null text, a full list or a position outside 0..count. The
// owner is not notified.
MRESULT insert_item(HWND hwnd, ListBoxData* d, SHORT where, PCSZ text)
{
    if (!text || count_of(d) >= kMaxItems) return MRFROMLONG(kListInsertError);
    size_t index;
    if (where == LIT_END) {
        index = d->items.insert_at(d->items.size(), text);
    } else if (where == LIT_SORTASCENDING) {
        index = d->items.insert_sorted(text);
    } else if (where >= 0 && where <= count_of(d)) {
        index = d->items.insert_at(static_cast<size_t>(where), text);
    } else {
        return MRFROMLONG(kListInsertError);
    }
    auto at = static_cast<LONG>(index);
    // The focus mark moves with the selected item; without one it keeps its place, so a list
    // filled in any order has it on the top item.
    if (d->selection != kNone && at <= d->selection) ++d->selection;
    if (d->selection != kNone) d->cursor = d->selection;
    invalidate(hwnd);
    report_list_items(hwnd);
    return MRFROMLONG(at);
}

// Returns the number of items left. The selection and the focus mark are renumbered here without
// going through select(), so the owner gets no LN_SELECT, even when the selected item is the one
// removed.
MRESULT delete_item(HWND hwnd, ListBoxData* d, SHORT index)
{
    if (index < 0 || !d->items.erase(static_cast<size_t>(index))) return MRFROMLONG(kListInsertError);
    // The order of these two lines matters: a selection on the deleted item becomes kNone first,
    // and -1 then fails the next test. A selection of 5 becomes 4 when item 2 goes.
    if (d->selection == index) d->selection = kNone;
    if (d->selection > index) --d->selection;
    // A mark below the deleted item stays on its item; a mark on the deleted item moves to the one
    // above, or stays at 0.
    if (d->cursor >= index && d->cursor > 0) --d->cursor;
    // A shorter list may no longer reach this far: 20 items with 10 full rows and top 10 become 19
    // items, and top drops to 9.
    d->top = std::clamp<LONG>(d->top, 0, max_top(d, layout_of(hwnd, d)));
    invalidate(hwnd);
    report_list_items(hwnd);
    return MRFROMLONG(count_of(d));
}

void delete_all(HWND hwnd, ListBoxData* d)
{
    d->items.clear();
    d->selection = kNone;
    d->cursor = d->top = 0;
    invalidate(hwnd);
    report_list_items(hwnd);
}

// Copies at most length - 1 bytes and adds the terminator, so a buffer of 5 takes 4 characters.
// Returns the count without the terminator; a negative index gives an empty string.
MRESULT query_item_text(const ListBoxData* d, SHORT index, USHORT length, PSZ buffer)
{
    if (!buffer || length == 0) return MRFROMSHORT(0);
    std::string_view text = index >= 0 ? d->items.at(static_cast<size_t>(index)) : std::string_view();
    size_t n = std::min<size_t>(text.size(), length - 1u);
    if (n) std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return MRFROMSHORT(n);
}

MRESULT select_item(HWND hwnd, ListBoxData* d, SHORT index, bool on)
{
    // Clearing takes LIT_NONE together with a false flag. LIT_NONE with a true flag falls through
    // to the range check and is refused, being negative.
    if (index == LIT_NONE && !on) {
        select(hwnd, d, kNone, false);
        return MRFROMSHORT(TRUE);
    }
    if (index < 0 || index >= count_of(d)) return MRFROMSHORT(FALSE);
    if (on) {
        select(hwnd, d, index, false);
    } else if (d->selection == index) {
        select(hwnd, d, kNone, false);
    }
    return MRFROMSHORT(TRUE);
}

// Returns true when the key was used; on false the window procedure hands WM_CHAR to the default
// processing. Key releases and combinations with Alt or Ctrl are left to it in this way.
bool key(HWND hwnd, ListBoxData* d, MPARAM mp1, MPARAM mp2)
{
    USHORT flags = SHORT1FROMMP(mp1);
    if (flags & (KC_KEYUP | KC_ALT | KC_CTRL)) return false;
    USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    if (vk == VK_ENTER || vk == VK_NEWLINE) {
        notify_owner(hwnd, LN_ENTER);
        return true;
    }
    // One row less than a full page, so that a row of the old view stays in sight as a landmark.
    LONG count = count_of(d), page = std::max<LONG>(1, layout_of(hwnd, d).full_rows - 1);
    // Without a selection the first move selects the item with the focus mark.
    LONG from = d->selection == kNone ? std::min(d->cursor, count - 1) : d->selection;
    // A step of 0 turns the four relative moves into "select the marked item": in a fresh list
    // with the mark on item 0, Down selects item 0 and the next Down item 1.
    LONG step = d->selection == kNone ? 0 : 1;
    LONG to;
    switch (vk) {
        case VK_UP:
            to = from - step;
            break;
        case VK_DOWN:
            to = from + step;
            break;
        case VK_PAGEUP:
            to = from - page * step;
            break;
        case VK_PAGEDOWN:
            to = from + page * step;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = count - 1;
            break;
        default: {
            if (!(flags & KC_CHAR) || SHORT1FROMMP(mp2) < 0x20 || SHORT1FROMMP(mp2) > 0xff) return false;
            // The search starts from the selected item, so typing the same letter repeatedly can
            // move on from one match to another; SIZE_MAX stands for having no item to start from.
            auto after = d->selection == kNone ? SIZE_MAX : static_cast<size_t>(d->selection);
            auto found = d->items.find_first_letter(static_cast<unsigned char>(SHORT1FROMMP(mp2)), after);
            if (found) select(hwnd, d, static_cast<LONG>(*found), true);
            // A printable character is used up even when no item matches.
            return true;
        }
    }
    // For an empty list `to` may be negative and the clamp's range would be reversed, so nothing
    // is selected; the key still counts as handled.
    if (count > 0) select(hwnd, d, std::clamp<LONG>(to, 0, count - 1), true);
    return true;
}

// The one scroll table: a scroll moves the first visible row by lines, pages or wheel notches.
enum class Unit { line, page, notch };
struct Scroll {
    Unit unit;
    LONG count;  // negative: up
};

LONG rows_per(Unit unit, const Layout& l)
{
    switch (unit) {
        case Unit::line:
            return 1;
        case Unit::page:
            // The same overlap of one row as in key(): 10 full rows scroll by 9, and a single row
            // still scrolls by 1.
            return std::max<LONG>(1, l.full_rows - 1);
        case Unit::notch:
            return kWheelRows;
    }
    return 0;
}

void scroll(HWND hwnd, ListBoxData* d, Scroll s)
{
    // The sum may run past either end of the list, since set_top() clamps it. The user caused the
    // scroll, so LN_SCROLL is wanted.
    set_top(hwnd, d, d->top + s.count * rows_per(s.unit, layout_of(hwnd, d)), true);
}

// The scroll bar's arrows and page areas.
std::optional<Scroll> scroll_of(Part part)
{
    switch (part) {
        case Part::up_arrow:
            return Scroll{Unit::line, -1};
        case Part::down_arrow:
            return Scroll{Unit::line, 1};
        case Part::page_up:
            return Scroll{Unit::page, -1};
        case Part::page_down:
            return Scroll{Unit::page, 1};
        default:
            return std::nullopt;
    }
}

// WM_VSCROLL comes to a list box from the wheel (its scroll bar is drawn by itself, not a window):
// a line command is a notch.
std::optional<Scroll> scroll_of_command(USHORT command)
{
    switch (command) {
        case SB_LINEUP:
            return Scroll{Unit::notch, -1};
        case SB_LINEDOWN:
            return Scroll{Unit::notch, 1};
        case SB_PAGEUP:
            return Scroll{Unit::page, -1};
        case SB_PAGEDOWN:
            return Scroll{Unit::page, 1};
        default:
            return std::nullopt;
    }
}

// Turns the pointer position into a top index, the reverse of the thumb placement in layout_of().
void drag_thumb(HWND hwnd, ListBoxData* d, LONG y)
{
    Layout l = layout_of(hwnd, d);
    LONG length = l.thumb.yTop - l.thumb.yBottom, travel = (l.track.yTop - l.track.yBottom) - length;
    // No free track, or no thumb at all in an empty track, leaves nothing to drag, and travel is
    // the divisor below.
    if (travel <= 0) return;
    // y + thumb_grab is where the thumb's top edge should be, so the thumb keeps its place under
    // the pointer instead of jumping to it.
    LONG offset = std::clamp<LONG>(l.track.yTop - y - d->thumb_grab, 0, travel);
    // Adding half the divisor rounds to the nearest item: with travel 150 and max_top 30, offset
    // 76 gives 2355 / 150 = 15 and offset 78 gives 2415 / 150 = 16.
    LONG top = static_cast<LONG>((int64_t{offset} * max_top(d, l) + travel / 2) / travel);
    set_top(hwnd, d, top, true);
}

// While button 1 selects with the pointer above or below the rows, the list scrolls a row per tick.
void track_rows(HWND hwnd, ListBoxData* d, LONG y)
{
    Layout l = layout_of(hwnd, d);
    if (count_of(d) == 0) return;
    LONG item;
    if (y >= l.rows.yTop) {
        // One item beyond the visible edge is enough: select() ends in show_item(), which scrolls
        // by that one row. At either end of the list the item stays on the first or last one.
        item = std::max<LONG>(0, d->top - 1);
    } else if (y < l.rows.yBottom) {
        item = std::min(count_of(d) - 1, d->top + l.full_rows);
    } else {
        item = item_at(d, l, y);
        // Within the row area but below the last item, a drag holds on to the last item, whereas a
        // plain click there selects nothing.
        if (item == kNone) item = count_of(d) - 1;
    }
    select(hwnd, d, item, true);
}

void mouse_down(HWND hwnd, ListBoxData* d, MPARAM mp1, bool double_click)
{
    // The coordinates are signed 16-bit values: under capture the pointer can be left of or below
    // the window, and without the cast -1 would read as 65535. mouse_move() does the same.
    auto x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    if (!d->focused) WinSetFocus(HWND_DESKTOP, hwnd);
    Layout l = layout_of(hwnd, d);
    Part part = part_at(l, x, y);
    if (part == Part::none) return;
    if (part == Part::rows) {
        LONG item = item_at(d, l, y);
        if (item != kNone) select(hwnd, d, item, true);
        // A double click selects first, so the owner finds the item selected when LN_ENTER
        // arrives. It returns before the capture and timer are set up, so no drag begins.
        if (double_click) {
            if (item != kNone) notify_owner(hwnd, LN_ENTER);
            return;
        }
    } else if (part == Part::thumb) {
        d->thumb_grab = l.thumb.yTop - y;
    } else if (auto by = scroll_of(part)) {
        // The first scroll happens at once; the timer started below takes care of the repeats.
        scroll(hwnd, d, *by);
    }
    d->pressed = part;
    d->pointer_inside = true;
    d->pointer_y = y;
    // With the capture, moves and the release arrive here even outside the window, which dragging
    // and auto-scrolling depend on.
    WinSetCapture(HWND_DESKTOP, hwnd);
    // Dragging over rows ticks at the fast rate from the start; arrows and page areas get the
    // longer first delay. Ticks for the thumb do nothing.
    start_timer(hwnd, kRepeatTimer, part == Part::rows ? kRepeatMs : kFirstRepeatMs);
    invalidate(hwnd);
}

void mouse_move(HWND hwnd, ListBoxData* d, MPARAM mp1)
{
    if (d->pressed == Part::none) return;
    auto x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    d->pointer_y = y;
    Layout l = layout_of(hwnd, d);
    switch (d->pressed) {
        case Part::rows:
            // With the pointer above or below the rows, scrolling is left to the timer, so its
            // speed does not depend on how much the pointer moves. Only y counts: drifting
            // sideways keeps selecting.
            if (rect_contains(l.rows, l.rows.xLeft, y)) track_rows(hwnd, d, y);
            break;
        case Part::thumb:
            drag_thumb(hwnd, d, y);
            break;
        default: {
            // Leaving the pressed part pauses its repeat and releases the drawn arrow; coming back
            // resumes both, as the button is still held.
            bool inside = part_at(l, x, y) == d->pressed;
            if (inside != d->pointer_inside) invalidate(hwnd);
            d->pointer_inside = inside;
            break;
        }
    }
}

// Also called when the focus is lost, so it has to do nothing when no button is held.
void mouse_up(HWND hwnd, ListBoxData* d)
{
    if (d->pressed == Part::none) return;
    d->pressed = Part::none;
    stop_timer(hwnd, kRepeatTimer);
    WinSetCapture(HWND_DESKTOP, 0);
    invalidate(hwnd);
}

// Handles a tick of the repeat timer according to the pressed part: rows auto-scroll, arrows and
// page areas repeat their scroll.
void repeat_tick(HWND hwnd, ListBoxData* d)
{
    switch (d->pressed) {
        case Part::none:
            stop_timer(hwnd, kRepeatTimer);
            return;
        case Part::rows: {
            Layout l = layout_of(hwnd, d);
            if (!rect_contains(l.rows, l.rows.xLeft, d->pointer_y)) track_rows(hwnd, d, d->pointer_y);
            return;
        }
        case Part::thumb:
            return;
        default:
            // Changes the interval from the first delay to the repeat rate. It comes before the
            // pointer check so that ticks go on while the pointer is off the part.
            start_timer(hwnd, kRepeatTimer, kRepeatMs);
            if (!d->pointer_inside) return;
            // A page repeat stops once the thumb has reached the pointer.
            if (d->pressed == Part::page_up || d->pressed == Part::page_down) {
                Layout l = layout_of(hwnd, d);
                // The layout is fresh, so once scrolling has put the thumb under or past the
                // pointer, the point no longer falls in the same page area. Without this test the
                // thumb would run on to the end.
                if (part_at(l, l.track.xLeft, d->pointer_y) != d->pressed) return;
            }
            if (auto by = scroll_of(d->pressed)) scroll(hwnd, d, *by);
    }
}

void vscroll(HWND hwnd, ListBoxData* d, MPARAM mp2)
{
    USHORT command = SHORT2FROMMP(mp2);
    if (command == SB_SLIDERTRACK || command == SB_SLIDERPOSITION) {
        // A slider command carries the wanted top index itself, not a distance.
        set_top(hwnd, d, static_cast<SHORT>(SHORT1FROMMP(mp2)), true);
    } else if (auto by = scroll_of_command(command)) {
        scroll(hwnd, d, *by);
    }
}

void focus_changed(HWND hwnd, ListBoxData* d, bool gained)
{
    d->focused = gained;
    // A press cannot outlive the focus: the timer and the capture are given up before the owner
    // hears LN_KILLFOCUS.
    if (!gained) mouse_up(hwnd, d);
    invalidate(hwnd);
    notify_owner(hwnd, gained ? LN_SETFOCUS : LN_KILLFOCUS);
}

void paint(HWND hwnd, const ListBoxData* d)
{
    Layout l = layout_of(hwnd, d);
    paint_window(hwnd, [&](const style::Canvas& c, const RECTL& r) {
        style::list_frame(c, r, d->focused);
        // Rows are clipped to their own area, so a partly visible last row cannot draw over the
        // border or the scroll bar.
        style::Canvas rows{c.surface, rect_intersect(c.clip, l.rows)};
        // Rounded up to include a partial row: an area of 100 pels with 18-pel rows shows 6 rows,
        // although full_rows is 5.
        LONG shown = (l.rows.yTop - l.rows.yBottom + l.row_height - 1) / l.row_height;
        d->items.for_each(
            static_cast<size_t>(d->top), static_cast<size_t>(shown), [&](size_t i, std::string_view text) {
                LONG row = static_cast<LONG>(i) - d->top;
                RECTL rr{l.rows.xLeft, l.rows.yTop - (row + 1) * l.row_height, l.rows.xRight,
                         l.rows.yTop - row * l.row_height};
                auto item = static_cast<LONG>(i);
                style::list_row(rows, rr, text, item == d->selection, d->focused && item == d->cursor);
            });
        // An empty list has no row to carry the focus mark, so it is drawn where the first row
        // would be.
        if (d->focused && count_of(d) == 0) {
            LONG line = style::whole_scale();
            style::focus_mark(rows, RECTL{l.rows.xLeft + line, l.rows.yTop - l.row_height,
                                          l.rows.xRight - line, l.rows.yTop - line});
        }
        style::scroll_track(c, l.track);
        bool held = d->pointer_inside;
        style::scroll_arrow(c, l.up, true, held && d->pressed == Part::up_arrow);
        style::scroll_arrow(c, l.down, false, held && d->pressed == Part::down_arrow);
        if (l.thumb.yTop > l.thumb.yBottom) style::scroll_thumb(c, l.thumb);
    });
}

}  // namespace

// A snapshot for code outside this file, which the accessibility provider uses to describe the
// list; nullopt when the window has no list box data.
std::optional<ListView> list_view(HWND hwnd)
{
    const ListBoxData* d = data(hwnd);
    if (!d) return std::nullopt;
    Layout l = layout_of(hwnd, d);
    return ListView{count_of(d), d->selection, d->cursor, d->top,
                    l.full_rows, l.row_height, l.rows,    d->focused};
}

std::string list_item_text(HWND hwnd, LONG item)
{
    const ListBoxData* d = data(hwnd);
    return d && item >= 0 ? std::string(d->items.at(static_cast<size_t>(item))) : std::string();
}

MRESULT listbox_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    ListBoxData* d = data(hwnd);
    // The state exists from WM_CREATE on. Messages before it, or on a window without that state,
    // go to the default processing, so the cases below may use d freely.
    if (!d && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE:
            set_window_data(hwnd, std::make_unique<ListBoxData>());
            return 0;
        case WM_DESTROY:
            // The window releases its data after this message, so the timer is stopped while the
            // state still exists.
            stop_timer(hwnd, kRepeatTimer);
            return 0;
        case WM_PAINT:
            paint(hwnd, d);
            return 0;
        case WM_SETFOCUS:
            focus_changed(hwnd, d, SHORT1FROMMP(mp2) != 0);
            return 0;
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == kRepeatTimer) repeat_tick(hwnd, d);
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
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            mouse_up(hwnd, d);
            return MRFROMSHORT(TRUE);
        case WM_VSCROLL:
            vscroll(hwnd, d, mp2);
            return 0;
        case LM_QUERYITEMCOUNT:
            return MRFROMLONG(count_of(d));
        case LM_INSERTITEM:
            return insert_item(hwnd, d, static_cast<SHORT>(SHORT1FROMMP(mp1)),
                               static_cast<PCSZ>(PVOIDFROMMP(mp2)));
        case LM_DELETEITEM:
            return delete_item(hwnd, d, static_cast<SHORT>(SHORT1FROMMP(mp1)));
        case LM_DELETEALL:
            delete_all(hwnd, d);
            return MRFROMSHORT(TRUE);
        case LM_SELECTITEM:
            return select_item(hwnd, d, static_cast<SHORT>(SHORT1FROMMP(mp1)), SHORT1FROMMP(mp2) != 0);
        case LM_QUERYSELECTION:
            return MRFROMLONG(d->selection);
        case LM_SETTOPINDEX:
            // A negative index means the first item. The program asked for this scroll, so no
            // LN_SCROLL goes back to it.
            set_top(hwnd, d, std::max<SHORT>(0, static_cast<SHORT>(SHORT1FROMMP(mp1))), false);
            return MRFROMSHORT(TRUE);
        case LM_QUERYTOPINDEX:
            return MRFROMLONG(count_of(d) == 0 ? kNone : d->top);
        case LM_QUERYITEMTEXTLENGTH: {
            auto index = static_cast<SHORT>(SHORT1FROMMP(mp1));
            if (index < 0 || index >= count_of(d)) return MRFROMLONG(kListInsertError);
            return MRFROMLONG(d->items.at(static_cast<size_t>(index)).size());
        }
        case LM_QUERYITEMTEXT:
            return query_item_text(d, static_cast<SHORT>(SHORT1FROMMP(mp1)), SHORT2FROMMP(mp1),
                                   static_cast<PSZ>(PVOIDFROMMP(mp2)));
        case LM_SETITEMTEXT: {
            auto index = static_cast<SHORT>(SHORT1FROMMP(mp1));
            auto text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
            if (!text || index < 0 || index >= count_of(d)) return MRFROMSHORT(FALSE);
            // Replaced in place by erasing and inserting at the same index. Going through
            // delete_item() would drop the selection and might move the focus mark and the top
            // item; here all three keep their values. The new text is not sorted in.
            d->items.erase(static_cast<size_t>(index));
            d->items.insert_at(static_cast<size_t>(index), text);
            invalidate(hwnd);
            report_list_items(hwnd);
            return MRFROMSHORT(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace lx::win
