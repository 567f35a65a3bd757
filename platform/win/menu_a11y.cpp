// The action bar as assistive technology sees it: a menu bar whose items are menus (File) or
// items, each menu with the rows it pulls down as its items, names without the `~`, the mnemonic
// as the key binding, the separator as a separator. The highlight in menu mode has the focus.
#include <string>

#include "platform/win/a11y_provider.h"
#include "platform/win/menu.h"
#include "platform/win/window_info.h"

namespace lx::win {
namespace {

using a11y::Node;

// "<mnemonic>;<full path>;<accelerator>": Alt+F on the bar, O in its menu.
std::string key_binding(const MenuItem* bar_item, const MenuItem& item)
{
    // Three fields, left empty where there is nothing to say. Mnemonic f on the bar gives
    // "<Alt>f;<Alt>f;", row o in that menu gives "o;<Alt>f:o;", and the same row under an item
    // without a mnemonic gives "o;;".
    char letter = item.mnemonic();
    if (!letter) return ";;";
    if (!bar_item) return std::string("<Alt>") + letter + ";<Alt>" + letter + ";";
    char first = bar_item->mnemonic();
    std::string path = first ? std::string("<Alt>") + first + ":" + letter : std::string();
    return std::string(1, letter) + ";" + path + ";";
}

// Resolves a node to the bar item, or to one of its rows when node.row is not negative. Null for
// an index out of range, as after a node outlives the row it named. The result points into the
// bar's items.
const MenuItem* item_of(const MenuView& v, const Node& node)
{
    if (node.item < 0 || node.item >= static_cast<int>(v.items->size())) return nullptr;
    const MenuItem& bar_item = (*v.items)[node.item];
    if (node.row < 0) return &bar_item;
    return node.row < static_cast<int>(bar_item.submenu.size()) ? &bar_item.submenu[node.row] : nullptr;
}

// Holds no state: the methods that need the menu take a fresh menu_view, so one instance can serve
// several bars.
class MenuAccessible : public Accessible {
public:
    void describe(HWND, a11y::Description& d) const override
    {
        d.role = a11y::Role::menu_bar;
        d.name.clear();
    }

    bool has_items() const override { return true; }

    // A negative item asks for the bar's own items. Rows are counted even while their menu is
    // closed, so the whole menu can be explored without opening it.
    size_t item_count(HWND hwnd, int item) const override
    {
        std::optional<MenuView> v = menu_view(hwnd);
        if (!v) return 0;
        if (item < 0) return v->items->size();
        return item < static_cast<int>(v->items->size()) ? (*v->items)[item].submenu.size() : 0;
    }

    bool describe_item(HWND hwnd, const Node& node, a11y::Description& d) const override
    {
        std::optional<MenuView> v = menu_view(hwnd);
        const MenuItem* item = v ? item_of(*v, node) : nullptr;
        if (!item) return false;
        bool is_row = node.row >= 0;
        bool pulled_down = v->popup && v->selected == node.item;
        // Rows of a closed menu still count as visible but not as showing, since they have no
        // place on the screen.
        bool shown = WinIsWindowVisible(hwnd) && (!is_row || pulled_down);
        bool has_submenu = !is_row && (item->style & MIS_SUBMENU);
        // Once its menu is down, a bar item passes the highlight to the rows, yet it keeps the
        // selected state below.
        bool highlighted =
            v->active && v->selected == node.item && (is_row ? v->popup_selected == node.row : !pulled_down);
        d.role = (item->style & MIS_SEPARATOR) ? a11y::Role::separator
                 : has_submenu                 ? a11y::Role::menu
                                               : a11y::Role::menu_item;
        d.name = name_of(item->label());
        d.states |= a11y::State::visible;
        if (shown) d.states |= a11y::State::showing;
        if (item->selectable() && accepts_input(hwnd)) d.states |= a11y::State::enabled;
        if (item->selectable()) d.states |= a11y::State::selectable | a11y::State::focusable;
        if (highlighted || (!is_row && v->active && v->selected == node.item))
            d.states |= a11y::State::selected;
        if (highlighted && WinQueryFocus(HWND_DESKTOP, FALSE) == hwnd) d.states |= a11y::State::focused;
        if (has_submenu) d.states |= a11y::State::expandable | a11y::State::has_popup;
        if (has_submenu && pulled_down) d.states |= a11y::State::expanded;
        // Rows are measured from the popup and bar items from the bar, so each is converted with
        // its own window. A row of a closed menu gets no extents.
        if (is_row && pulled_down && node.row < static_cast<int>(v->rows.size()))
            d.extents = screen_rect(v->popup, v->rows[node.row]);
        else if (!is_row && node.item < static_cast<int>(v->item_rects.size()))
            d.extents = screen_rect(hwnd, v->item_rects[node.item]);
        if (!(item->style & MIS_SEPARATOR)) {
            d.interfaces |= a11y::Interface::actions;
            // A row's binding needs its bar item's mnemonic for the full path; a bar item passes
            // null.
            const MenuItem* bar_item = is_row ? &(*v->items)[node.item] : nullptr;
            d.actions.push_back(a11y::Action{"click", "Chooses the item", key_binding(bar_item, *item)});
        }
        return true;
    }

    // Goes down one level per call: from the window to a bar item, then from the bar item whose
    // menu is open to a row. x and y are screen coordinates.
    std::optional<Node> item_at_point(HWND hwnd, const Node& node, int x, int y) const override
    {
        std::optional<MenuView> v = menu_view(hwnd);
        if (!v) return std::nullopt;
        if (node.is_window()) {
            for (size_t i = 0; i < v->item_rects.size(); ++i) {
                if (screen_rect(hwnd, v->item_rects[i]).contains(x, y))
                    return Node{hwnd, static_cast<int32_t>(i)};
            }
        } else if (node.row < 0 && v->popup && v->selected == node.item) {
            for (size_t r = 0; r < v->rows.size(); ++r) {
                if (screen_rect(v->popup, v->rows[r]).contains(x, y))
                    return Node{hwnd, node.item, static_cast<int32_t>(r)};
            }
        }
        return std::nullopt;
    }

    // Action 0 is the one "click" that describe_item offers. True means the click was passed on,
    // not that the command has run, because choose only posts it.
    bool act(HWND hwnd, const Node& node, int action) const override
    {
        std::optional<MenuView> v = menu_view(hwnd);
        const MenuItem* item = v ? item_of(*v, node) : nullptr;
        if (!item || action != 0 || !item->selectable() || !accepts_input(hwnd)) return false;
        if (node.row < 0)
            click_menu_item(hwnd, node.item);
        else
            click_menu_row(hwnd, node.item, node.row);
        return true;
    }

    // Picks the deepest highlighted node: the row, else the bar item, else the window itself
    // outside menu mode.
    Node focus_node(HWND hwnd) const override
    {
        std::optional<MenuView> v = menu_view(hwnd);
        if (!v || !v->active || v->selected < 0) return Node{hwnd};
        if (v->popup && v->popup_selected >= 0) return Node{hwnd, v->selected, v->popup_selected};
        return Node{hwnd, v->selected};
    }
};

}  // namespace

const Accessible& menu_accessible()
{
    static const MenuAccessible a;
    return a;
}

}  // namespace lx::win
