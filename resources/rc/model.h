// What the resources compiler reads from its sources: menus, pointers and dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lxrc {

struct MenuItem {
    uint16_t style = 0;      // MIS_*
    uint16_t attribute = 0;  // MIA_*
    uint16_t id = 0;
    std::string text;               // code page 850; only with MIS_TEXT
    std::vector<MenuItem> submenu;  // only with MIS_SUBMENU
    int line = 0;                   // in the source, for messages
};

struct Menu {
    uint16_t id = 0;
    std::vector<MenuItem> items;
};

enum class Pel { black, white, transparent, inverted };

struct Pointer {
    uint16_t id = 0;
    int16_t x_hotspot = 16, y_hotspot = 16;
    std::array<std::array<Pel, 32>, 32> rows{};  // rows[0] is the top row of the picture
};

// A picture for the desktop, such as the icon drawn at another size, in the pels of a pointer:
// written out as PNG, never embedded.
struct Picture {
    uint16_t id = 0;
    std::vector<std::vector<Pel>> rows;  // square; rows[0] is the top row
};

struct DialogItem {
    uint16_t class_index = 0;               // predefined class; 0 with a class_name
    std::string class_name;                 // a registered class by name
    std::string text;                       // code page 850
    std::optional<uint16_t> text_resource;  // the text refers to this resource
    uint16_t id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
    std::optional<uint32_t> frame_flags;  // the frame's control data
    std::vector<DialogItem> children;
};

struct Dialog {
    uint16_t id = 0;
    DialogItem frame;
};

struct Resources {
    std::vector<Menu> menus;
    std::vector<Pointer> pointers;
    std::vector<Dialog> dialogs;
    std::vector<Picture> pictures;
};

}  // namespace lxrc
