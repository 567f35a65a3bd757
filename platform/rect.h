// Rectangles in PM coordinates: (xLeft, yBottom) inside, (xRight, yTop) just outside. An empty
// rectangle (no pel inside) may have its edges in any order.
#pragma once

#include <algorithm>

#include "platform/os2_types.h"

namespace lx {

inline bool rect_empty(const RECTL& r)
{
    return r.xLeft >= r.xRight || r.yBottom >= r.yTop;
}
inline bool rect_contains(const RECTL& r, LONG x, LONG y)
{
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}
inline RECTL rect_intersect(const RECTL& a, const RECTL& b)
{
    return RECTL{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
                 std::min(a.yTop, b.yTop)};
}
// The smallest rectangle holding both; an empty one adds nothing.
inline RECTL rect_union(const RECTL& a, const RECTL& b)
{
    if (rect_empty(a)) return b;
    if (rect_empty(b)) return a;
    return RECTL{std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom), std::max(a.xRight, b.xRight),
                 std::max(a.yTop, b.yTop)};
}
inline RECTL rect_offset(const RECTL& r, LONG dx, LONG dy)
{
    return RECTL{r.xLeft + dx, r.yBottom + dy, r.xRight + dx, r.yTop + dy};
}
inline RECTL rect_inset(const RECTL& r, LONG d)
{
    return RECTL{r.xLeft + d, r.yBottom + d, r.xRight - d, r.yTop - d};
}

}  // namespace lx
