// The stretching copy behind GpiBitBlt: nearest neighbour with the pel-centre rule, each axis on its
// own. Target pel d of a span of D pels takes source pel floor((2d + 1) * S / 2D) of a span of S.
#pragma once

#include "platform/gpi/packed_pels.h"
#include "platform/surface.h"

namespace lx::gpi {

// Copies `source_rect` of `source` onto `target_rect` of `target`, writing only target pels inside
// `clip` and the target; target pels whose source pel lies outside `source` are left alone.
// Rectangles are PM coordinates of their own surface, upper-right edges exclusive.
void stretch_copy(const Surface& target, const RECTL& target_rect, const RECTL& clip, const Surface& source,
                  const RECTL& source_rect);
// The same from a bitmap's packed pels.
void stretch_copy(const Surface& target, const RECTL& target_rect, const RECTL& clip,
                  const PackedPels& source, const RECTL& source_rect);

}  // namespace lx::gpi
