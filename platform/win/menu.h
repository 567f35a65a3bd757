// The action bar (FID_MENU of a standard frame) and its pulled-down menus.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/os2.h"
#include "platform/win/menu_template.h"

namespace lx::win {

// The class procedures of the action bar (WC_MENU) and of its pulled-down menus, an internal
// system class.
MRESULT menu_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT popup_menu_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
inline const PCSZ kPopupMenuClass = reinterpret_cast<PCSZ>(static_cast<uintptr_t>(0xffff0040u));
// Menu mode ends when its top-level window loses the host focus.
void end_menu_mode();

LONG menu_bar_height();
// What the action bar's items take across, with the indent before the first on either side.
LONG menu_bar_width(HWND bar);
// The frame's look at a key before default processing: F10 and a lone Alt toggle the action bar,
// Alt with a mnemonic opens that menu. True when the key was used.
bool menu_key(HWND bar, USHORT flags, unsigned char ch, USHORT vk);
// The control data of a WC_MENU window: its template.
struct MenuCreateData {
    std::span<const uint8_t> menu_template;
};

// What the action bar shows, for the description assistive technology gets of it
// (menu_a11y.cpp).
struct MenuView {
    const std::vector<MenuItem>* items = nullptr;
    std::vector<RECTL> item_rects;  // bar coordinates
    int selected = -1;              // the highlighted item in menu mode
    bool active = false;            // menu mode
    HWND popup = 0;                 // the pulled-down part of the selected item
    int popup_selected = -1;
    std::vector<RECTL> rows;  // popup coordinates of its rows
};
std::optional<MenuView> menu_view(HWND bar);
// As clicking them: an item of the bar (its menu pulled down, or its command), a row of an item.
void click_menu_item(HWND bar, int item);
void click_menu_row(HWND bar, int item, int row);

}  // namespace lx::win
