/*
 * Cuts a clipped view out of a surface, sharing its pels and stride; nothing is copied.
 */
#include "platform/gpi/surface.h"

#include <algorithm>

namespace lx::gpi {

Surface Surface::sub(const RECTL& r) const
{
    int32_t left = std::max<int32_t>(r.xLeft, 0);
    int32_t bottom = std::max<int32_t>(r.yBottom, 0);
    int32_t right = std::min<int32_t>(r.xRight, cx);
    int32_t top_edge = std::min<int32_t>(r.yTop, cy);
    Surface part;
    part.stride = stride;
    if (!this->top || left >= right || bottom >= top_edge) return part;
    // yTop is exclusive: with cy 10 and top_edge 4, row(3) lies 6 strides past top.
    part.top = row(top_edge - 1) + left;
    part.cx = right - left;
    part.cy = top_edge - bottom;
    return part;
}

}  // namespace lx::gpi
