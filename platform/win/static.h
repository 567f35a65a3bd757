// WC_STATIC: a line of text (SS_TEXT, left, centred or right aligned), a group box (SS_GROUPBOX) or
// the icon of a pointer resource (SS_ICON, text "#id").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/os2.h"

namespace lx::win {

// A pointer resource's picture: per pel its AND and XOR mask bits, row 0 at the bottom.
struct PointerMasks {
    int cx = 0;
    int cy = 0;
    std::vector<uint8_t> and_bits;  // cx * cy, 0 or 1
    std::vector<uint8_t> xor_bits;
};

// Reads the pointer file form of resources/FORMATS.md; nullopt when it is malformed.
std::optional<PointerMasks> decode_pointer(std::span<const uint8_t> bytes);

}  // namespace lx::win
