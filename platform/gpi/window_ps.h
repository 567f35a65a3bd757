// Presentation spaces that the window services lend for one paint of a window, and what any
// presentation space draws on.
#pragma once

#include <cstdint>

#include "platform/gpi/packed_pels.h"
#include "platform/os2.h"
#include "platform/surface.h"

namespace lx::gpi {

inline constexpr uint32_t kDefaultBackground = 0x00ffffff;

// A presentation space lent for one paint of a window: `window` is exactly the window's pels inside
// its top-level framebuffer, `clip` (window coordinates) bounds everything drawn through it.
HPS create_window_ps(const Surface& window, const RECTL& clip, uint32_t background = kDefaultBackground);
void destroy_window_ps(HPS hps);
// Whether a bitmap (a memory PS's) has been blitted into a window's PS since it was lent: part of
// what the paint left on the window is a bitmap's pels rather than lines, areas and text.
bool window_ps_drew_bitmap(HPS hps);

// What a window's presentation space draws on: the window's pels. False for a handle that names no
// window PS.
bool ps_target(HPS hps, Surface* surface, RECTL* clip);
// The pels of the bitmap selected into a memory PS. False for a handle that names no memory PS, or
// one with no bitmap selected.
bool ps_bitmap(HPS hps, PackedPels* pels);

}  // namespace lx::gpi
