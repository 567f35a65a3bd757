// What presentation spaces draw on: 32-bit pels (0x00RRGGBB) in host memory, row-major with the top
// row first, addressed in PM coordinates (y = 0 is the bottom row).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os2.h"

namespace lx::gpi {

struct Surface {
    uint32_t* top = nullptr;  // the top row
    int32_t cx = 0;
    int32_t cy = 0;
    ptrdiff_t stride = 0;  // pels from one row to the next

    uint32_t* row(int32_t y) const { return top + static_cast<ptrdiff_t>(cy - 1 - y) * stride; }
    // The part of this surface covering `r` (PM coordinates of this surface, clipped to it).
    Surface sub(const RECTL& r) const;
};

inline constexpr uint32_t kDeviceBitsPerPel = 32;  // device bitmaps and framebuffers: XRGB8888
inline constexpr uint32_t kDefaultBackground = 0x00ffffff;

// A presentation space lent for one paint of a window: `window` is exactly the window's pels inside
// its top-level framebuffer, `clip` (window coordinates) bounds everything drawn through it.
HPS create_window_ps(const Surface& window, const RECTL& clip, uint32_t background = kDefaultBackground);
void destroy_window_ps(HPS hps);

// What a presentation space draws on: a window's pels, or the bitmap selected into a memory PS.
// False for a handle that names no PS, or a memory PS with no bitmap selected.
bool ps_target(HPS hps, Surface* surface, RECTL* clip);

}  // namespace lx::gpi
