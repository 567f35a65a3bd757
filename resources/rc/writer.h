// The binary forms of resources/FORMATS.md, and the 32 x 32 RGBA picture of a pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/rc/model.h"

namespace lxrc {

std::vector<uint8_t> menu_template(const Menu& menu);
std::vector<uint8_t> pointer_file(const Pointer& pointer);
std::vector<uint8_t> dialog_template(const Dialog& dialog);

// Rows top first, 4 bytes per pel (red, green, blue, alpha); inverted pels show as black.
std::vector<uint8_t> pointer_rgba(const Pointer& pointer);

}  // namespace lxrc
