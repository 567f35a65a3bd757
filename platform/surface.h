// Pels in host memory, as the platform draws them: 32 bits each (0x00RRGGBB), row-major with the
// top row first, addressed in PM coordinates (y = 0 is the bottom row). The framebuffers of
// top-level windows are such surfaces; device bitmaps keep theirs packed (gpi/packed_pels.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os2_types.h"
#include "platform/rect.h"

namespace lx {

// The format that device bitmaps report and framebuffers hold: XRGB8888.
inline constexpr uint32_t kDeviceBitsPerPel = 32;

struct Surface {
    uint32_t* top = nullptr;  // the top row
    int32_t cx = 0;
    int32_t cy = 0;
    ptrdiff_t stride = 0;  // pels from one row to the next

    uint32_t* row(int32_t y) const { return top + static_cast<ptrdiff_t>(cy - 1 - y) * stride; }
    RECTL bounds() const { return RECTL{0, 0, cx, cy}; }
    // The part of `r` (PM coordinates of this surface) that lies on it: every drawing clips so.
    RECTL clip(const RECTL& r) const { return rect_intersect(r, bounds()); }
    // The part of this surface covering `r`, clipped to it.
    Surface sub(const RECTL& r) const;
};

}  // namespace lx
