// The pel surface that framebuffers and device bitmaps share.
#include <gtest/gtest.h>

#include <vector>

#include "platform/surface.h"

namespace {

using lx::Surface;

TEST(Surface, SubClipsToTheSurface)
{
    std::vector<uint32_t> pels(20);
    Surface whole{pels.data(), 5, 4, 5};
    // Right and top are exclusive: 3 - 1 = 2 pels each way.
    Surface part = whole.sub(RECTL{1, 1, 3, 3});
    EXPECT_EQ(part.cx, 2);
    EXPECT_EQ(part.cy, 2);
    EXPECT_EQ(part.row(0), whole.row(1) + 1);
    EXPECT_EQ(part.row(1), whole.row(2) + 1);
    // x from -3 to 9 is cut to 0 to 5, y from 2 to 9 to 2 to 4.
    Surface clipped = whole.sub(RECTL{-3, 2, 9, 9});
    EXPECT_EQ(clipped.cx, 5);
    EXPECT_EQ(clipped.cy, 2);
    EXPECT_EQ(clipped.row(1), whole.row(3));
    // Only the width is empty here, yet the height must become 0 too.
    Surface none = whole.sub(RECTL{5, 0, 7, 4});
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
}

}  // namespace
