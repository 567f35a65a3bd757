// The binary forms of resources/FORMATS.md, and the RGBA form of a pointer's or a picture's pels.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/rc/model.h"

namespace lxrc {

std::vector<uint8_t> menu_template(const Menu& menu);
std::vector<uint8_t> pointer_file(const Pointer& pointer);
std::vector<uint8_t> dialog_template(const Dialog& dialog);

Picture picture_of(const Pointer& pointer);
// Rows top first, 4 bytes per pel (red, green, blue, alpha), each pel magnified to `factor` x
// `factor`; inverted pels show as black.
std::vector<uint8_t> picture_rgba(const Picture& picture, int factor);

}  // namespace lxrc
