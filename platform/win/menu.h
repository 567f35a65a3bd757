// The action bar (FID_MENU of a standard frame) and its pulled-down menus.
#pragma once

#include <cstdint>
#include <span>

#include "platform/os2.h"

namespace lx::win {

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

}  // namespace lx::win
