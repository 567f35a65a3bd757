// The action bar's state, shared by its behaviour (menu.cpp: menu mode, keys, the mouse, the
// pull-down's life) and its look (menu_layout.cpp: sizes, item places, painting), and by nothing
// else.
#pragma once

#include <vector>

#include "platform/os2.h"
#include "platform/win/menu_template.h"
#include "platform/win/window_data.h"

namespace lx::win {

struct MenuBar : WindowData {
    std::vector<MenuItem> items;
    std::vector<RECTL> item_rects;  // bar coordinates
    int selected = -1;              // the highlighted action bar item
    bool active = false;            // menu mode: the bar has the focus and the capture
    HWND popup = 0;
    int popup_selected = -1;
    HWND focus_before = 0;
    // A pull-down opened by keyboard ignores the pointer until it moves: one resting over a row
    // must not take the selection away from the keys.
    bool pointer_still = false;
    bool pointer_seen = false;
    POINTL pointer_at{0, 0};
};

struct PopupData : WindowData {
    HWND bar = 0;
};

inline MenuBar* bar_of(HWND bar)
{
    return data_of<MenuBar>(bar);
}

// The rows of the pulled-down item; nullptr when nothing is pulled down.
inline const std::vector<MenuItem>* open_items(const MenuBar& m)
{
    if (!m.popup || m.selected < 0 || m.selected >= static_cast<int>(m.items.size())) return nullptr;
    return &m.items[m.selected].submenu;
}

// menu_layout.cpp. Where the bar's items go in a bar of height cy (bar coordinates).
void layout_bar(MenuBar& m, LONG cy);
// A pull-down's size for its rows, and its rows' rectangles (the first at the top) at cx x cy.
SIZEL popup_size(const std::vector<MenuItem>& items);
std::vector<RECTL> popup_rows(const std::vector<MenuItem>& items, LONG cx, LONG cy);
void paint_bar(HWND bar);
void paint_popup(HWND popup);

}  // namespace lx::win
