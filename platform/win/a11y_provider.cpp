// The window services' side of accessibility: the tree of the application's windows and their
// items, what the core knows of every window, and the reports of focus and text. Each class adds
// what it is through its Accessible (a11y_provider.h).
#include "platform/win/a11y_provider.h"

#include <algorithm>

#include "platform/cp850.h"
#include "platform/host/font.h"
#include "platform/host/program_name.h"
#include "platform/host/video.h"
#include "platform/trace.h"
#include "platform/win/controls.h"
#include "platform/win/focus.h"
#include "platform/win/window.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

using a11y::Node;

// A window of a class of the program's own, which its window procedure paints: an image while its
// last paint blitted a bitmap into it, otherwise a drawing area, as a blank GTK one is. Without a
// text of its own, a frame's client showing a bitmap is named after the document the frame's title
// names, the title's last part (the frame itself carries the whole title, which a screen reader
// would else say twice); a blank one is nameless. The image's place is empty while it is blank.
class DrawnAccessible : public Accessible {
public:
    // Expects `d` as describe_window left it: the name test and the image's place both read what
    // the core filled in before this runs.
    void describe(HWND hwnd, a11y::Description& d) const override
    {
        Window* w = find_window(hwnd);
        bool bitmap = w && w->shows_bitmap;
        d.role = bitmap ? a11y::Role::image : a11y::Role::drawing_area;
        d.interfaces |= a11y::Interface::image;
        d.image = bitmap ? d.extents : a11y::Rect{d.extents.x, d.extents.y, 0, 0};
        if (!bitmap) {
            d.name.clear();
        } else if (d.name.empty() && w->id == FID_CLIENT && is_class(w->parent, WC_FRAME)) {
            // A title without a backslash is taken whole, since npos + 1 is 0; "C:\PICS\CAT.BMP"
            // gives "CAT.BMP". The view points into the frame's own text, so it is used up at
            // once.
            std::string_view title = find_window(w->parent)->text;
            d.name = name_of(title.substr(title.find_last_of('\\') + 1));
        }
    }
};

// Picks who speaks for a window: its class's Accessible, or the shared DrawnAccessible for a class
// that has none. Null means that the window is gone or on its way out, and the provider's methods
// turn that into their empty answer.
const Accessible* accessible_of(HWND hwnd)
{
    static const DrawnAccessible drawn;
    Window* w = find_window(hwnd);
    if (!w || w->destroying) return nullptr;
    if (w->cls && w->cls->accessible) return w->cls->accessible;
    return &drawn;
}

// The application's children: its windows on the screen. A pulled-down menu is not one of them:
// it is its menu's part, reached through the action bar.
std::vector<HWND> application_windows()
{
    // The list is built anew on each call and kept in the order of top_level_windows(), because
    // child() and index_in_parent() both number the windows by it.
    std::vector<HWND> out;
    for (HWND h : top_level_windows()) {
        Window* w = find_window(h);
        if (w && !w->destroying && (w->style & WS_VISIBLE) && w->host &&
            w->host->kind() != host::WindowKind::popup)
            out.push_back(h);
    }
    return out;
}

// The part of a description that does not depend on the class. WinProvider::describe runs it
// before the class's own describe, which may then add to these values or replace them.
void describe_window(HWND hwnd, const Window& w, a11y::Description& d)
{
    d.name = name_of(w.text);
    if (accepts_input(hwnd)) d.states |= a11y::State::enabled;
    if (w.style & WS_VISIBLE) d.states |= a11y::State::visible;
    if (is_shown(hwnd)) d.states |= a11y::State::showing;
    // Only a top-level window is marked active; a child inside the active frame does not get the
    // state.
    if (is_top_level(w) && active_window() == hwnd) d.states |= a11y::State::active;
    d.extents = screen_rect(hwnd);
}

// Answers for a tree of four levels: application, windows, items of a window, rows of an item. A
// node with `row` >= 0 is a row, and is_window() tells a window from its items. The class keeps no
// state, so a node that outlives its window is looked up afresh and gets an empty answer.
class WinProvider : public a11y::Provider {
public:
    size_t child_count(const Node& node) override
    {
        if (node == a11y::kApplication) return application_windows().size();
        const Accessible* a = accessible_of(node.window);
        if (!a) return 0;
        // Rows are the lowest level, so a node that is already a row has no children.
        if (!node.is_window()) return node.row < 0 ? a->item_count(node.window, node.item) : 0;
        // Item -1 asks for the items of the window itself. A class with items hides its child
        // windows from the tree, and child() has to make the same choice.
        return a->has_items() ? a->item_count(node.window, -1) : win::child_count(node.window);
    }

    std::optional<Node> child(const Node& node, size_t index) override
    {
        if (node == a11y::kApplication) {
            std::vector<HWND> windows = application_windows();
            if (index >= windows.size()) return std::nullopt;
            return Node{windows[index]};
        }
        // This check also covers a vanished window, whose count is 0, so the lookup of its
        // Accessible further down cannot give null. It comes before the cast, which keeps the
        // index within the count.
        if (index >= child_count(node)) return std::nullopt;
        auto i = static_cast<int32_t>(index);
        if (!node.is_window()) return Node{node.window, node.item, i};
        if (accessible_of(node.window)->has_items()) return Node{node.window, i};
        return Node{child_at(node.window, index)};
    }

    // Climbs one level at a time: a row to its item, an item to its window, a window to its parent
    // window, and a window on the desktop to the application.
    std::optional<Node> parent(const Node& node) override
    {
        if (node == a11y::kApplication) return std::nullopt;
        if (node.row >= 0) return Node{node.window, node.item};
        if (!node.is_window()) return Node{node.window};
        Window* w = find_window(node.window);
        if (!w) return std::nullopt;
        if (w->parent == HWND_DESKTOP) return a11y::kApplication;
        return Node{w->parent};
    }

    // The inverse of child() for rows and items, whose number is already in the node; windows have
    // to be searched for. The result is -1 when there is no parent or the parent does not list the
    // window.
    int index_in_parent(const Node& node) override
    {
        if (node.row >= 0) return node.row;
        if (!node.is_window()) return node.item;
        std::optional<Node> p = parent(node);
        if (!p) return -1;
        if (*p == a11y::kApplication) {
            std::vector<HWND> windows = application_windows();
            auto it = std::find(windows.begin(), windows.end(), node.window);
            // A hidden top-level window still has the application as its parent but is left out of
            // application_windows(), so it ends up with -1 here.
            return it == windows.end() ? -1 : static_cast<int>(it - windows.begin());
        }
        for (size_t i = 0, n = win::child_count(p->window); i < n; ++i) {
            if (child_at(p->window, i) == node.window) return static_cast<int>(i);
        }
        return -1;
    }

    // Fills in layers: a blank description, the core's part, the focus, then the class's part,
    // which has the last word. `*d` is reset first, so nothing from an earlier use remains when
    // the result is false.
    bool describe(const Node& node, a11y::Description* d) override
    {
        *d = a11y::Description{};
        if (node == a11y::kApplication) {
            d->role = a11y::Role::application;
            d->name = host::kProgramClass;
            return true;
        }
        const Accessible* a = accessible_of(node.window);
        if (!a) return false;
        // Items get nothing from describe_window; describe_item has to supply their name, states
        // and extents itself.
        if (!node.is_window()) return a->describe_item(node.window, node, *d);
        // accessible_of returned non-null, so find_window has found this window and the result can
        // be dereferenced.
        describe_window(node.window, *find_window(node.window), *d);
        // Compared as a whole node: when one of the window's items has the keyboard, focus_node()
        // names that item and the window is not marked focused.
        if (focus_node() == node) d->states |= a11y::State::focused;
        a->describe(node.window, *d);
        return true;
    }

    // Finds the direct child under the point, one level down; it does not descend to the innermost
    // window.
    std::optional<Node> child_at_point(const Node& node, int x, int y) override
    {
        if (node == a11y::kApplication) {
            std::vector<HWND> windows = application_windows();
            // The active window lies above the others.
            std::stable_partition(windows.begin(), windows.end(),
                                  [](HWND h) { return h == active_window(); });
            // The partition was a stable one, so the windows behind the active one are still tried
            // in their listed order.
            for (HWND h : windows) {
                if (screen_rect(h).contains(x, y)) return Node{h};
            }
            return std::nullopt;
        }
        const Accessible* a = accessible_of(node.window);
        if (!a) return std::nullopt;
        // Both cases go to the class: a window with items looks among them, and an item looks
        // among its rows.
        if (!node.is_window() || a->has_items()) return a->item_at_point(node.window, node, x, y);
        // Later children are drawn over earlier ones.
        for (size_t i = win::child_count(node.window); i-- > 0;) {
            HWND c = child_at(node.window, i);
            if (is_shown(c) && screen_rect(c).contains(x, y)) return Node{c};
        }
        return std::nullopt;
    }

    bool act(const Node& node, int action) override
    {
        const Accessible* a = accessible_of(node.window);
        return a && a->act(node.window, node, action);
    }

    // The focus goes to the whole window even if the node is an item or a row. The window has to
    // describe itself as focusable and be enabled, otherwise nothing is changed.
    bool grab_focus(const Node& node) override
    {
        a11y::Description d;
        if (!describe(Node{node.window}, &d) || !(d.states & a11y::State::focusable) ||
            !(d.states & a11y::State::enabled))
            return false;
        return WinSetFocus(HWND_DESKTOP, node.window) != FALSE;
    }

    // Only windows carry text, not items. The class delivers code page 850, converted here in
    // place; its offsets count one byte per character, so they remain character offsets in the
    // UTF-8 result, even where a letter such as é takes two bytes.
    bool text(const Node& node, a11y::TextState* out) override
    {
        const Accessible* a = accessible_of(node.window);
        if (!a || !node.is_window() || !a->text(node.window, out)) return false;
        out->text = utf8(out->text);
        return true;
    }

    std::optional<a11y::Rect> character_extents(const Node& node, int offset) override
    {
        const Accessible* a = accessible_of(node.window);
        return a && node.is_window() ? a->character_extents(node.window, offset) : std::nullopt;
    }

    int offset_at_point(const Node& node, int x, int y) override
    {
        const Accessible* a = accessible_of(node.window);
        return a && node.is_window() ? a->offset_at_point(node.window, x, y) : -1;
    }

    bool set_text_selection(const Node& node, int start, int end) override
    {
        const Accessible* a = accessible_of(node.window);
        return a && node.is_window() && a->set_text_selection(node.window, start, end);
    }

    bool replace_text(const Node& node, int start, int end, const std::string& utf8_text) override
    {
        const Accessible* a = accessible_of(node.window);
        // Characters that code page 850 cannot hold are refused, as when typed, and with them the
        // whole text: a part of it could name another file.
        bool complete = false;
        std::string cp850 = utf8_to_cp850(utf8_text, &complete);
        // `complete` is tested before the class is called, so a refused text leaves the control
        // untouched.
        return a && node.is_window() && complete && a->replace_text(node.window, start, end, cp850);
    }

    // Makes the same conversion as replace_text and keeps only the verdict, so that both refuse
    // the same texts.
    bool can_hold(const std::string& utf8_text) override
    {
        bool complete = false;
        utf8_to_cp850(utf8_text, &complete);
        return complete;
    }

    std::vector<int> selected_children(const Node& node) override
    {
        const Accessible* a = accessible_of(node.window);
        return a && node.is_window() ? a->selected_items(node.window) : std::vector<int>{};
    }

    bool select_child(const Node& node, int index, bool select) override
    {
        const Accessible* a = accessible_of(node.window);
        return a && node.is_window() && a->select_item(node.window, index, select);
    }

    std::optional<Node> active_descendant(const Node& node) override
    {
        const Accessible* a = accessible_of(node.window);
        return a && node.is_window() ? a->active_item(node.window) : std::nullopt;
    }

    // Where the keyboard is, down to an item if the class says so. With no focus window, or one
    // being destroyed, it is the application. Static, because report_focus calls it without a
    // provider object.
    static Node focus_node()
    {
        HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
        const Accessible* a = focus ? accessible_of(focus) : nullptr;
        return a ? a->focus_node(focus) : a11y::kApplication;
    }
};

}  // namespace

a11y::Provider& accessibility_provider()
{
    static WinProvider provider;
    return provider;
}

// Moves a rectangle by the window's origin and turns edges into sizes. The y stays that of the
// lower edge, with no flip: with an origin of (100, 50), left 10, bottom 20, right 110, top 60
// become x 110, y 70, width 100, height 40.
a11y::Rect screen_rect(HWND hwnd, const RECTL& r)
{
    POINTL o = desktop_origin(hwnd);
    return a11y::Rect{static_cast<int>(o.x + r.xLeft), static_cast<int>(o.y + r.yBottom),
                      static_cast<int>(r.xRight - r.xLeft), static_cast<int>(r.yTop - r.yBottom)};
}

a11y::Rect screen_rect(HWND hwnd)
{
    Window* w = find_window(hwnd);
    return w ? screen_rect(hwnd, RECTL{0, 0, w->cx, w->cy}) : a11y::Rect{};
}

std::string utf8(std::string_view cp850)
{
    return cp850_to_utf8(cp850);
}

// Trims spaces alone, at both ends. For " C: " the first other character is at 1 and the last at
// 2, so 2 + 1 - 1 = 2 characters remain: "C:". An empty or all-blank text gives an empty name.
std::string name_of(std::string_view cp850)
{
    size_t first = cp850.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return utf8(cp850.substr(first, cp850.find_last_not_of(' ') + 1 - first));
}

namespace {

bool is_text_static(HWND hwnd)
{
    return is_text_line(hwnd) && (window_style(hwnd) & WS_VISIBLE);
}

}  // namespace

// One pass over the control's siblings keeps the best candidate on the left and the best one
// above; any on the left wins over any above. Coordinates are PM's, with y growing upwards.
std::optional<HWND> label_of(HWND control)
{
    Window* w = find_window(control);
    Window* p = w ? find_window(w->parent) : nullptr;
    if (!p) return std::nullopt;
    RECTL c = w->place();
    LONG line = host::Font::system().metrics().height;
    std::optional<HWND> left, above;
    LONG left_x = 0, above_gap = 0;
    for (HWND h : p->children) {
        if (h == control || !is_text_static(h)) continue;
        RECTL s = find_window(h)->place();
        // Being in the same row means that the vertical spans overlap, so a label need not line up
        // exactly with a taller control.
        bool same_row = s.yBottom < c.yTop && s.yTop > c.yBottom;
        // The label's middle has to lie left of the control, not its right edge, because a
        // static's box may reach into the control: a label from 10 to 70 still counts for a
        // control starting at 60, as its middle is 40.
        if (same_row && (s.xLeft + s.xRight) / 2 < c.xLeft) {
            if (!left || s.xRight > left_x) {
                left = h;
                left_x = s.xRight;
            }
            continue;
        }
        // The distance from the control's top up to the text's bottom, negative when they overlap.
        // With a line height of 16, gaps from -8 to 16 are accepted: a control's top at 100 takes
        // a text whose bottom is at 104, but not one at 120.
        LONG gap = s.yBottom - c.yTop;
        bool over = s.xLeft < c.xRight && s.xRight > c.xLeft;
        if (over && gap >= -line / 2 && gap <= line && (!above || gap < above_gap)) {
            above = h;
            above_gap = gap;
        }
    }
    return left ? left : above;
}

bool takes_label(HWND hwnd)
{
    return is_class(hwnd, WC_ENTRYFIELD) || is_class(hwnd, WC_LISTBOX);
}

// Stricter than label_of: the caption has to end left of the text without overlapping it, and its
// last character other than a blank has to be a colon. The nearest such line wins. Hidden texts
// neither have captions nor serve as them.
std::optional<HWND> caption_of(HWND text)
{
    Window* w = find_window(text);
    Window* p = w ? find_window(w->parent) : nullptr;
    if (!p || !is_text_static(text)) return std::nullopt;
    RECTL c = w->place();
    std::optional<HWND> caption;
    LONG caption_x = 0;
    for (HWND h : p->children) {
        if (h == text || !is_text_static(h)) continue;
        Window* s = find_window(h);
        std::string_view t = s->text;
        // An all-blank text becomes empty here, since npos + 1 is 0; the emptiness test below has
        // to precede back().
        t = t.substr(0, t.find_last_not_of(' ') + 1);
        RECTL r = s->place();
        bool same_row = r.yBottom < c.yTop && r.yTop > c.yBottom;
        if (same_row && !t.empty() && t.back() == ':' && r.xRight <= c.xLeft &&
            (!caption || r.xRight > caption_x)) {
            caption = h;
            caption_x = r.xRight;
        }
    }
    return caption;
}

// Adds to whatever description is already there, with "; " between the values. Children without a
// caption are passed over, which includes the captions themselves unless another caption stands
// before them.
void describe_by_values(HWND parent, a11y::Description& d)
{
    for (size_t i = 0, n = win::child_count(parent); i < n; ++i) {
        HWND value = child_at(parent, i);
        std::optional<HWND> caption = caption_of(value);
        if (!caption) continue;
        if (!d.description.empty()) d.description += "; ";
        d.description += name_of(find_window(*caption)->text) + " " + name_of(find_window(value)->text);
        d.described_by.push_back(Node{value});
    }
}

void name_from_label(HWND control, a11y::Description& d)
{
    // The core has put the control's own text here as its name. It is dropped even when no label
    // is found, so the control is then nameless rather than named by its content.
    d.name.clear();
    if (std::optional<HWND> label = label_of(control)) {
        d.labelled_by = Node{*label};
        d.name = name_of(find_window(*label)->text);
    }
}

namespace {

void report_name_changed(HWND hwnd)
{
    a11y::name_changed(Node{hwnd});
    LX_TRACE_A11Y("name_changed", hwnd);
}

void report_description_changed(HWND hwnd)
{
    a11y::description_changed(Node{hwnd});
    LX_TRACE_A11Y("description_changed", hwnd);
}

}  // namespace

void report_focus()
{
    if (!a11y::active()) return;
    Node focus = WinProvider::focus_node();
    a11y::focus_moved(focus);
    // The trace shows a value under the last identifier of its expression and formats it by that
    // name, so the window is copied into a variable called `hwnd`; `focus.window` would appear as
    // "window".
    HWND hwnd = focus.window;
    LX_TRACE_A11Y("focus_moved", hwnd, focus.item, focus.row);
}

// To be called after the text is set, for the names and descriptions are worked out from the
// window's current text. One change can concern several windows: this one, the siblings it
// describes, and a frame's client.
void report_text_changed(HWND hwnd)
{
    if (!a11y::active()) return;
    report_name_changed(hwnd);
    // A value line: the descriptions it is part of (describe_by_values).
    if (caption_of(hwnd)) {
        HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
        for (size_t i = 0, n = win::child_count(parent); i < n; ++i) {
            // Only siblings that take a label are told, the same kind of control that
            // describe_by_values is meant for.
            if (HWND c = child_at(parent, i); takes_label(c)) report_description_changed(c);
        }
    }
    // A client showing a bitmap is named after the frame's title; a blank one has no name to change.
    if (is_class(hwnd, WC_FRAME)) {
        Window* client = find_window(WinWindowFromID(hwnd, FID_CLIENT));
        if (client && client->shows_bitmap) report_name_changed(client->handle);
    }
}

// DrawnAccessible derives both role and name from Window::shows_bitmap, so both are reported, and
// the flag has to hold its new value before this is called.
void report_content_changed(HWND hwnd)
{
    if (!a11y::active()) return;
    a11y::role_changed(Node{hwnd});
    LX_TRACE_A11Y("role_changed", hwnd);
    report_name_changed(hwnd);
}

// Compares with the state last reported and sends only the differences, the text before the caret
// and the selection. While accessibility is inactive the stored state stays as it is, so the first
// report afterwards is measured against that older state.
void TextReporter::report(HWND hwnd, std::string_view text, size_t caret, size_t start, size_t end)
{
    if (!a11y::active()) return;
    Node node{hwnd};
    if (text != text_) {
        // The change is what lies between the common start `p` and the common end `s`: from
        // "CAT.BMP" to "CART.BMP", p is 2 and s is 5, so "R" was inserted at 2. The suffix is
        // limited to same - p so that the two never overlap: from "A" to "AA", p is 1 and s has to
        // stay 0, or the removed length would go below zero.
        size_t same = std::min(text.size(), text_.size()), p = 0, s = 0;
        while (p < same && text[p] == text_[p]) ++p;
        while (s < same - p && text[text.size() - 1 - s] == text_[text_.size() - 1 - s]) ++s;
        // Copied out before `text_` is overwritten, since the old text is needed for the report.
        std::string removed = text_.substr(p, text_.size() - p - s);
        std::string inserted(text.substr(p, text.size() - p - s));
        text_ = text;
        a11y::text_changed(node, static_cast<int>(p), utf8(removed), utf8(inserted));
        // The "psz" names make the trace quote these as strings. They point into `removed` and
        // `inserted`, which live to the end of this block.
        const char *pszRemoved = removed.c_str(), *pszInserted = inserted.c_str();
        LX_TRACE_A11Y("text_changed", hwnd, p, pszRemoved, pszInserted);
    }
    // The caret and the selection are told of the control that has the keyboard alone: a magnifier
    // follows them, and a screen reader reads them out.
    bool focused = WinQueryFocus(HWND_DESKTOP, FALSE) == hwnd;
    if (caret != caret_) {
        // Stored even without the focus, so that a move made in the meantime is not reported as
        // new once the control gets the keyboard.
        caret_ = caret;
        if (focused) {
            a11y::caret_moved(node, static_cast<int>(caret));
            LX_TRACE_A11Y("caret_moved", hwnd, caret);
        }
    }
    if (start != start_ || end != end_) {
        // An empty selection travels with the caret, and from (3, 3) to (4, 4) there is nothing to
        // tell. From (2, 5) to (5, 5) a selection has disappeared, which is why the old state is
        // checked before it is replaced.
        bool had = start_ != end_;
        start_ = start;
        end_ = end;
        if (focused && (had || start != end)) {
            a11y::text_selection_changed(node);
            LX_TRACE_A11Y("text_selection_changed", hwnd, start, end);
        }
    }
}

}  // namespace lx::win
