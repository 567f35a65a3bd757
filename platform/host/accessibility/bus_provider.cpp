/*
 * Converts vertical positions between the window services' coordinates and the bus's, in both
 * directions: points from the bus are flipped before the inner provider is asked, rectangles it
 * returns are flipped afterwards. The inner provider must be set before any of these calls, as
 * none checks for null.
 */
#include "platform/host/accessibility/bus_provider.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/host/video.h"

namespace lx::host::a11y {
namespace {

Rect on_bus(const Rect& r)
{
    // A rectangle must still be reported, so a top outside int is pinned to the nearest limit;
    // row_of refuses instead, since a pinned row would name another pel.
    int64_t top = std::clamp<int64_t>(flip_screen_y(r.y, r.cy), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max());
    return Rect{r.x, static_cast<int>(top), r.cx, r.cy};
}

// The pel row at bus row y, as the contract counts it; nullopt where an int cannot hold it.
std::optional<int> row_of(int y)
{
    // A point is one pel high, hence the height of 1.
    int64_t row = flip_screen_y(y, 1);
    if (row < std::numeric_limits<int>::min() || row > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(row);
}

}  // namespace

bool BusProvider::describe(const Node& node, Description* out)
{
    if (!inner_->describe(node, out)) return false;
    out->extents = on_bus(out->extents);
    out->image = on_bus(out->image);
    return true;
}

std::optional<Node> BusProvider::child_at_point(const Node& node, int x, int y)
{
    std::optional<int> row = row_of(y);
    return row ? inner_->child_at_point(node, x, *row) : std::nullopt;
}

std::optional<Rect> BusProvider::character_extents(const Node& node, int offset)
{
    std::optional<Rect> r = inner_->character_extents(node, offset);
    return r ? std::optional<Rect>(on_bus(*r)) : std::nullopt;
}

int BusProvider::offset_at_point(const Node& node, int x, int y)
{
    std::optional<int> row = row_of(y);
    return row ? inner_->offset_at_point(node, x, *row) : -1;
}

}  // namespace lx::host::a11y
