// A minimal PNG encoder: 8-bit RGBA, no filtering, deflated with zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lxrc {

// `rgba` holds height rows of width pels, top row first, 4 bytes per pel.
std::vector<uint8_t> encode_png(std::span<const uint8_t> rgba, uint32_t width, uint32_t height);

uint32_t crc32(std::span<const uint8_t> bytes);

}  // namespace lxrc
