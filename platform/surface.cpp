/*
 * Cuts a view out of a surface that shares its pels and stride, copying nothing.
 */
#include "platform/surface.h"

namespace lx {

Surface Surface::sub(const RECTL& r) const
{
    RECTL part = clip(r);
    Surface out;
    out.stride = stride;
    if (!top || rect_empty(part)) return out;
    // yTop lies just outside, so the top row is yTop - 1.
    out.top = row(part.yTop - 1) + part.xLeft;
    out.cx = part.xRight - part.xLeft;
    out.cy = part.yTop - part.yBottom;
    return out;
}

}  // namespace lx
