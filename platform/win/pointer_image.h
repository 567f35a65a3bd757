// The pointer file (RT_POINTER, "IC"): a 32 x 32 picture of two masks, decoded for drawing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/surface.h"

namespace lx::win {

struct PointerImage {
    static constexpr int kSize = 32;
    static constexpr size_t kFileSize = 288;
    // 0xAARRGGBB, the top row first: black and white opaque, transparent pels 0. A pel that
    // inverts the background has alpha 0x80 and colour 0 here; draw() inverts properly.
    std::array<uint32_t, kSize * kSize> argb{};
    std::array<uint8_t, kSize * kSize> inverts{};  // 1 where the background is inverted
    SHORT x_hotspot = 0, y_hotspot = 0;

    // Draws the picture with its lower-left corner at (x, y) of the surface, clipped to `clip`;
    // each pel as a square of `factor` x `factor`.
    void draw(const Surface& s, const RECTL& clip, LONG x, LONG y, LONG factor = 1) const;
};

// nullopt unless the bytes are a well-formed 32 x 32 one-bit pointer file.
std::optional<PointerImage> decode_pointer(std::span<const uint8_t> bytes);

}  // namespace lx::win
