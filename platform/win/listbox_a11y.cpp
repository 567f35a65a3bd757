// A list box as assistive technology sees it: a table of one column, as GTK shows a list of
// selectable rows, so that a screen reader learns its size from the table rather than by visiting
// every row. It is named by its label and described by the value lines beside it (the current
// directory); its items, the cells, are made as objects only when asked for (a list holds up to
// 32,767), with the selection and the item that has the focus mark, which is the active descendant.
// Activating an item does what Enter does after selecting it.
#include <algorithm>
#include <utility>

#include "platform/rect.h"
#include "platform/trace.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/listbox_view.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

using a11y::Node;

RECTL row_rect(const ListView& v, LONG item)
{
    LONG row = item - v.top;
    return RECTL{v.rows.xLeft, v.rows.yTop - (row + 1) * v.row_height, v.rows.xRight,
                 v.rows.yTop - row * v.row_height};
}

bool item_shown(const ListView& v, LONG item)
{
    return item >= v.top && item < v.top + v.full_rows;
}

// The table as it lies on the screen: the whole rows in sight that hold items (one row's height
// when none does), inside the border and beside the scroll bar, as a GTK tree view lies inside its
// scrolled window. A screen reader finds the rows in sight by the cells at its top and bottom
// edges (Orca's flat review), and where no cell lies there it looks through every row instead.
RECTL table_rect(const ListView& v)
{
    LONG rows = std::clamp<LONG>(v.count - v.top, 1, v.full_rows);
    return RECTL{v.rows.xLeft, v.rows.yTop - rows * v.row_height, v.rows.xRight, v.rows.yTop};
}

class ListBoxAccessible : public Accessible {
public:
    void describe(HWND hwnd, a11y::Description& d) const override
    {
        d.role = a11y::Role::table;
        d.interfaces |= a11y::Interface::selection | a11y::Interface::table;
        d.columns = 1;
        d.states |= a11y::State::focusable | a11y::State::manages_descendants;
        name_from_label(hwnd, d);
        describe_by_values(WinQueryWindow(hwnd, QW_PARENT, FALSE), d);
        if (std::optional<ListView> v = list_view(hwnd)) d.extents = screen_rect(hwnd, table_rect(*v));
    }

    std::optional<Node> active_item(HWND hwnd) const override
    {
        std::optional<ListView> v = list_view(hwnd);
        if (!v || v->count == 0) return std::nullopt;
        return Node{hwnd, static_cast<int32_t>(std::clamp<LONG>(v->cursor, 0, v->count - 1))};
    }

    bool has_items() const override { return true; }

    size_t item_count(HWND hwnd, int item) const override
    {
        std::optional<ListView> v = list_view(hwnd);
        return v && item < 0 ? static_cast<size_t>(v->count) : 0;
    }

    bool describe_item(HWND hwnd, const Node& node, a11y::Description& d) const override
    {
        std::optional<ListView> v = list_view(hwnd);
        if (!v || node.row >= 0 || node.item >= v->count) return false;
        LONG item = node.item;
        d.role = a11y::Role::table_cell;
        d.interfaces |= a11y::Interface::actions | a11y::Interface::table_cell;
        d.name = name_of(list_item_text(hwnd, item));
        // Not transient, as GTK's cells are: a client then keeps nothing of a cell, not even its
        // role, and a screen reader that finds its last cell gone with a refill reads the whole
        // dialog again.
        d.states |= a11y::State::selectable | a11y::State::focusable | a11y::State::visible;
        if (accepts_input(hwnd)) d.states |= a11y::State::enabled;
        if (item == v->selection) d.states |= a11y::State::selected;
        if (v->focused && item == v->cursor) d.states |= a11y::State::focused;
        // Rows scrolled out of sight are still placed where they would be, above or below.
        if (item_shown(*v, item) && WinIsWindowVisible(hwnd)) d.states |= a11y::State::showing;
        d.extents = screen_rect(hwnd, row_rect(*v, item));
        d.actions.push_back(a11y::Action{"activate", "Opens the item, as Enter does", ""});
        return true;
    }

    std::optional<Node> item_at_point(HWND hwnd, const Node& node, int x, int y) const override
    {
        std::optional<ListView> v = list_view(hwnd);
        if (!v || !node.is_window()) return std::nullopt;
        for (LONG item = v->top; item < std::min(v->count, v->top + v->full_rows + 1); ++item) {
            if (screen_rect(hwnd, rect_intersect(row_rect(*v, item), v->rows)).contains(x, y))
                return Node{hwnd, static_cast<int32_t>(item)};
        }
        return std::nullopt;
    }

    bool act(HWND hwnd, const Node& node, int action) const override
    {
        std::optional<ListView> v = list_view(hwnd);
        if (!v || action != 0 || node.is_window() || node.item >= v->count || !accepts_input(hwnd))
            return false;
        WinPostMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(node.item), MPFROMSHORT(TRUE));
        return WinPostMsg(hwnd, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_NEWLINE)) !=
               FALSE;
    }

    std::vector<int> selected_items(HWND hwnd) const override
    {
        std::optional<ListView> v = list_view(hwnd);
        if (!v || v->selection < 0) return {};
        return {static_cast<int>(v->selection)};
    }

    bool select_item(HWND hwnd, int item, bool select) const override
    {
        std::optional<ListView> v = list_view(hwnd);
        if (!v || item < 0 || item >= v->count || !accepts_input(hwnd)) return false;
        return WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(item), MPFROMSHORT(select ? TRUE : FALSE)) !=
               nullptr;
    }
};

}  // namespace

const Accessible& listbox_accessible()
{
    static const ListBoxAccessible a;
    return a;
}

void report_list_selection(HWND hwnd, LONG old, LONG now)
{
    if (!a11y::active()) return;
    for (auto [item, fSelected] : {std::pair{old, FALSE}, {now, TRUE}}) {
        if (item < 0) continue;
        a11y::state_changed(Node{hwnd, static_cast<int32_t>(item)}, a11y::State::selected, fSelected);
        LX_TRACE_A11Y("state_changed", hwnd, item, fSelected);
    }
    a11y::selection_changed(Node{hwnd});
    LX_TRACE_A11Y("selection_changed", hwnd);
    if (now >= 0 && WinQueryFocus(HWND_DESKTOP, FALSE) == hwnd) {
        a11y::active_descendant_changed(Node{hwnd}, Node{hwnd, static_cast<int32_t>(now)});
        LX_TRACE_A11Y("active_descendant_changed", hwnd, now);
    }
}

void report_list_items(HWND hwnd)
{
    if (!a11y::active()) return;
    a11y::children_changed(Node{hwnd});
    LX_TRACE_A11Y("children_changed", hwnd);
}

}  // namespace lx::win
