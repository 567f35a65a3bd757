// How the action bar and its pull-down look: their sizes, the places of their items and rows, and
// their painting, all following the system font and the display's scale.
#include <algorithm>
#include <vector>

#include "platform/host/font.h"
#include "platform/win/menu.h"
#include "platform/win/menu_bar.h"
#include "platform/win/paint.h"
#include "platform/win/style.h"
#include "platform/win/window_data.h"

namespace lx::win {
namespace {

// At 1x.
constexpr LONG kTextPad = 10;   // each side of an item's text (style::menu_item indents by as much)
constexpr LONG kBarIndent = 4;  // before the first action bar item
constexpr LONG kSeparatorHeight = 8;
constexpr LONG kPopupMinWidth = 140;
constexpr LONG kPopupShortcutRoom = 24;
constexpr LONG kRowPad = 6;  // a row's height beyond the font's line

LONG row_height()
{
    return host::Font::system().metrics().height + style::scaled(kRowPad);
}

LONG text_width(const MenuItem& item)
{
    return host::Font::system().text_width(item.label());
}

LONG bar_item_width(const MenuItem& item)
{
    return (item.style & MIS_SEPARATOR) ? style::scaled(kSeparatorHeight)
                                        : text_width(item) + 2 * style::scaled(kTextPad);
}

// style::popup_border: two lines.
LONG popup_border()
{
    return 2 * style::whole_scale();
}

}  // namespace

void layout_bar(MenuBar& m, LONG cy)
{
    m.item_rects.clear();
    LONG x = style::scaled(kBarIndent);
    for (const MenuItem& item : m.items) {
        LONG w = bar_item_width(item);
        m.item_rects.push_back(RECTL{x, style::whole_scale(), x + w, cy});  // above the bar's bottom line
        x += w;
    }
}

SIZEL popup_size(const std::vector<MenuItem>& items)
{
    LONG w = style::scaled(kPopupMinWidth), h = 2 * popup_border();
    for (const MenuItem& item : items) {
        if (item.style & MIS_SEPARATOR)
            h += style::scaled(kSeparatorHeight);
        else {
            h += row_height();
            w = std::max(w, text_width(item) + 2 * style::scaled(kTextPad) + 2 * popup_border() +
                                style::scaled(kPopupShortcutRoom));
        }
    }
    return SIZEL{w, h};
}

// Row rectangles of a popup of height cy and width cx, the first at the top.
std::vector<RECTL> popup_rows(const std::vector<MenuItem>& items, LONG cx, LONG cy)
{
    std::vector<RECTL> rows;
    LONG top = cy - popup_border();
    for (const MenuItem& item : items) {
        LONG h = (item.style & MIS_SEPARATOR) ? style::scaled(kSeparatorHeight) : row_height();
        rows.push_back(RECTL{popup_border(), top - h, cx - popup_border(), top});
        top -= h;
    }
    return rows;
}

void paint_bar(HWND bar)
{
    paint_window(bar, [&](const style::Canvas& c, const RECTL& all) {
        MenuBar* m = bar_of(bar);
        if (!m) return;
        layout_bar(*m, all.yTop);
        style::action_bar(c, all);
        for (size_t i = 0; i < m->items.size(); ++i) {
            const MenuItem& item = m->items[i];
            if (item.style & MIS_SEPARATOR) continue;
            bool selected = m->active && static_cast<int>(i) == m->selected;
            style::menu_item(c, m->item_rects[i], item.text, selected, (item.attribute & MIA_DISABLED) != 0);
        }
    });
}

void paint_popup(HWND popup)
{
    paint_window(popup, [&](const style::Canvas& c, const RECTL& all) {
        style::popup_border(c, all);
        PopupData* d = data_of<PopupData>(popup);
        MenuBar* m = d ? bar_of(d->bar) : nullptr;
        const std::vector<MenuItem>* items = m && m->popup == popup ? open_items(*m) : nullptr;
        if (!items) return;
        std::vector<RECTL> rows = popup_rows(*items, all.xRight, all.yTop);
        for (size_t i = 0; i < items->size(); ++i) {
            const MenuItem& item = (*items)[i];
            if (item.style & MIS_SEPARATOR)
                style::menu_separator(c, rows[i]);
            else
                style::menu_item(c, rows[i], item.text, static_cast<int>(i) == m->popup_selected,
                                 (item.attribute & MIA_DISABLED) != 0);
        }
    });
}

LONG menu_bar_height()
{
    return row_height();
}

LONG menu_bar_width(HWND bar)
{
    MenuBar* m = bar_of(bar);
    if (!m) return 0;
    LONG width = 2 * style::scaled(kBarIndent);
    for (const MenuItem& item : m->items) width += bar_item_width(item);
    return width;
}

}  // namespace lx::win
