// The menu template resource (RT_MENU) read into items.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/os2.h"

namespace lx::win {

struct MenuItem {
    USHORT style = 0;      // MIS_TEXT, MIS_SEPARATOR, MIS_SUBMENU
    USHORT attribute = 0;  // MIA_DISABLED
    USHORT id = 0;
    std::string text;  // code page 850, `~` before the mnemonic
    std::vector<MenuItem> submenu;

    bool selectable() const { return !(style & MIS_SEPARATOR) && !(attribute & MIA_DISABLED); }
    // The letter after `~`, lower-cased (letters a to z only); 0 when there is none.
    char mnemonic() const;
    // The text as shown, without the `~`.
    std::string label() const;
};

// nullopt for a template that is cut short, claims more than it holds, has another version or
// code page, or nests deeper than a menu can.
std::optional<std::vector<MenuItem>> parse_menu_template(std::span<const uint8_t> bytes);

}  // namespace lx::win
