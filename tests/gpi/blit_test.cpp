/*
 * Checks GpiBitBlt and GpiErase pel by pel, on window and memory presentation spaces, against
 * values worked out from the coordinates. The source bitmap holds a pattern that tells where a pel
 * came from, and the target usually starts out filled with a marker. After the copy a target pel
 * must hold the pattern value that the centre rule predicts, or still the marker where nothing may
 * be drawn. A window target borrows its pels from the fixture, so its PS has to be destroyed
 * before they are freed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/trace.h"
#include "tests/support/memory_ps.h"

using lx::Surface;
using lx::test::MemoryPs;

namespace {

// Bit 23 is set here and in no SourcePel value these tests use, so a pel that was never written
// cannot pass for a copied one.
constexpr uint32_t kUntouched = 0xdeadbe;

// Packs both coordinates into one colour: SourcePel(3, 1) is 0x100301. Pels differ from one
// another while x is below 4096 and y below 256, and the fixed 0x100000 bit keeps pel (0, 0) from
// being plain black.
uint32_t SourcePel(int32_t x, int32_t y)
{
    return 0x100000u | (uint32_t(x) << 8) | uint32_t(y);
}

// A memory PS holding a cx x cy bitmap whose pel (x, y) is SourcePel(x, y).
struct PatternBitmap : MemoryPs {
    PatternBitmap(USHORT cx, USHORT cy)
    {
        select_new(cx, cy);
        for (int32_t y = 0; y < cy; ++y)
            for (int32_t x = 0; x < cx; ++x) set_pel(x, y, SourcePel(x, y));
    }
};

// The pels of a window, lent as a window PS for one paint.
struct WindowPels {
    // Declared before surface and hps, so it is filled before they refer to it and freed after
    // them. It must not be resized while the PS lives, since surface points into it.
    std::vector<uint32_t> pels;
    Surface surface;
    HPS hps;
    WindowPels(int32_t cx, int32_t cy, RECTL clip, uint32_t background = lx::gpi::kDefaultBackground)
        : pels(size_t(cx) * size_t(cy), kUntouched)
    {
        surface = Surface{pels.data(), cx, cy, cx};
        hps = lx::gpi::create_window_ps(surface, clip, background);
    }
    // Runs before the members are destroyed, so the PS goes while its pels still exist.
    ~WindowPels() { lx::gpi::destroy_window_ps(hps); }
    uint32_t pel(int32_t x, int32_t y) const { return surface.row(y)[x]; }
};

// The centre rule written out plainly.
int32_t CentreIndex(int64_t d, int64_t target_span, int64_t source_span)
{
    // Finds the source pel under the centre of target pel d, which is (d + 1/2) * source / target,
    // doubled to stay in integers. With 2 target pels over 4 source pels, d = 0 gives 4 / 4 = 1
    // and d = 1 gives 12 / 4 = 3. The division rounds down as long as d is not negative.
    return int32_t((2 * d + 1) * source_span / (2 * target_span));
}

LONG Stretch(HPS target, HPS source, LONG tx0, LONG ty0, LONG tx1, LONG ty1, LONG sx0, LONG sy0, LONG sx1,
             LONG sy1)
{
    // The target's two corners come first, then the source's. The second corner of each is
    // exclusive: 0 to 8 covers 8 pels.
    POINTL points[4] = {{tx0, ty0}, {tx1, ty1}, {sx0, sy0}, {sx1, sy1}};
    return GpiBitBlt(target, source, 4, points, ROP_SRCCOPY, BBO_IGNORE);
}

}  // namespace

TEST(BitBlt, IntegerScalesRepeatOrDropWholeRowsAndColumns)
{
    PatternBitmap source(4, 4);
    {
        WindowPels window(8, 8, RECTL{0, 0, 8, 8});
        EXPECT_EQ(Stretch(window.hps, source.hps, 0, 0, 8, 8, 0, 0, 4, 4), GPI_OK);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                EXPECT_EQ(window.pel(x, y), SourcePel(x / 2, y / 2)) << x << "," << y;
    }
    {
        WindowPels window(2, 2, RECTL{0, 0, 2, 2});
        EXPECT_EQ(Stretch(window.hps, source.hps, 0, 0, 2, 2, 0, 0, 4, 4), GPI_OK);
        // Of each pair the pel whose centre lies nearer: columns and rows 1 and 3.
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(window.pel(x, y), SourcePel(2 * x + 1, 2 * y + 1));
    }
    {
        // Equal sizes must give an exact copy: the centre rule becomes (2d + 1) / 2, which rounds
        // down to d.
        WindowPels window(4, 4, RECTL{0, 0, 4, 4});
        EXPECT_EQ(Stretch(window.hps, source.hps, 0, 0, 4, 4, 0, 0, 4, 4), GPI_OK);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(window.pel(x, y), SourcePel(x, y));
    }
}

TEST(BitBlt, NonIntegerScalesFollowTheCentreRuleOnEachAxis)
{
    struct Scale {
        USHORT scx, scy;
        int32_t tcx, tcy;
    };
    // The list mixes shrinking and stretching, sometimes one on each axis. From 3 to 2 the rule
    // picks pels 0 and 2 and drops 1. From 2 to 37 the middle pel, d = 18, has its centre right on
    // the border of the two source pels and takes the upper one, 37 * 2 / 74 = 1.
    const Scale scales[] = {{3, 3, 2, 2}, {2, 3, 3, 2},  {7, 5, 3, 4},      {5, 3, 8, 7},
                            {1, 1, 5, 3}, {13, 1, 5, 9}, {640, 3, 1000, 2}, {2, 1, 37, 2}};
    for (const Scale& s : scales) {
        PatternBitmap source(s.scx, s.scy);
        WindowPels window(s.tcx, s.tcy, RECTL{0, 0, s.tcx, s.tcy});
        EXPECT_EQ(Stretch(window.hps, source.hps, 0, 0, s.tcx, s.tcy, 0, 0, s.scx, s.scy), GPI_OK);
        for (int32_t y = 0; y < s.tcy; ++y)
            for (int32_t x = 0; x < s.tcx; ++x)
                ASSERT_EQ(window.pel(x, y),
                          SourcePel(CentreIndex(x, s.tcx, s.scx), CentreIndex(y, s.tcy, s.scy)))
                    << s.scx << "x" << s.scy << " -> " << s.tcx << "x" << s.tcy << " at " << x << "," << y;
    }
}

TEST(BitBlt, WritesOnlyInsideThePaintClip)
{
    PatternBitmap source(3, 3);
    // The right and top edges are exclusive, so 4 x 4 pels may change. The scale still comes from
    // the whole 8 x 7 target: column 3 takes source column 7 * 3 / 16 = 1, however much the clip
    // cuts away.
    const RECTL clip{2, 1, 6, 5};
    WindowPels window(8, 7, clip);
    EXPECT_EQ(Stretch(window.hps, source.hps, 0, 0, 8, 7, 0, 0, 3, 3), GPI_OK);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            bool inside = x >= clip.xLeft && x < clip.xRight && y >= clip.yBottom && y < clip.yTop;
            uint32_t expected = inside ? SourcePel(CentreIndex(x, 8, 3), CentreIndex(y, 7, 3)) : kUntouched;
            EXPECT_EQ(window.pel(x, y), expected) << x << "," << y;
        }
}

TEST(BitBlt, RectanglesReachingPastEitherSurfaceStayInBounds)
{
    PatternBitmap source(4, 4);
    WindowPels window(6, 6, RECTL{-100, -100, 100, 100});
    // The target starts left of and below the window; the source reaches past the bitmap.
    EXPECT_EQ(Stretch(window.hps, source.hps, -2, -2, 10, 10, 0, 0, 8, 8), GPI_OK);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            // Target offsets count from the rectangle's corner at -2, not from the window's edge.
            // Columns 0 to 3 take source columns 1, 2, 3 and 3; column 4 would need 13 * 8 / 24 =
            // 4, past the bitmap, and stays untouched.
            int32_t sx = CentreIndex(x + 2, 12, 8), sy = CentreIndex(y + 2, 12, 8);
            uint32_t expected = sx < 4 && sy < 4 ? SourcePel(sx, sy) : kUntouched;
            EXPECT_EQ(window.pel(x, y), expected) << x << "," << y;
        }
    // The source is 4294967295 wide, more than a 32-bit difference can hold. Only the result is
    // checked here.
    EXPECT_EQ(Stretch(window.hps, source.hps, 0, 0, 6, 6, -2147483647 - 1, 0, 2147483647, 4), GPI_OK);
}

TEST(BitBlt, ThreePointsCopyWithoutScaling)
{
    PatternBitmap source(5, 5);
    WindowPels window(3, 3, RECTL{0, 0, 3, 3});
    // With no fourth point the source takes the target's size, 3 x 3 from (1, 2), so window pel
    // (2, 2) comes from source pel (3, 4).
    POINTL points[3] = {{0, 0}, {3, 3}, {1, 2}};
    EXPECT_EQ(GpiBitBlt(window.hps, source.hps, 3, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(window.pel(x, y), SourcePel(x + 1, y + 2));
}

TEST(BitBlt, WithinOneBitmapReadsTheSourceAsItWasBefore)
{
    PatternBitmap bitmap(4, 1);
    // Source and target overlap by two pels. Copying in place from left to right would spread pel
    // 0 over the whole row.
    EXPECT_EQ(Stretch(bitmap.hps, bitmap.hps, 1, 0, 4, 1, 0, 0, 3, 1), GPI_OK);
    EXPECT_EQ(bitmap.pel(0, 0), SourcePel(0, 0));
    for (int32_t x = 1; x < 4; ++x) EXPECT_EQ(bitmap.pel(x, 0), SourcePel(x - 1, 0));
}

// Into another bitmap: the pels the copy reaches change, the rest keep their value.
TEST(BitBlt, IntoABitmapChangesOnlyThePelsItReaches)
{
    PatternBitmap source(4, 4);
    MemoryPs target;
    ASSERT_NE(target.select_new(5, 3), 0u);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) target.set_pel(x, y, 0xabcdef);
    EXPECT_EQ(Stretch(target.hps, source.hps, 1, 1, 5, 3, 0, 0, 2, 1), GPI_OK);  // 2 x 1 onto 4 x 2
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            bool reached = x >= 1 && y >= 1;
            EXPECT_EQ(target.pel(x, y), reached ? SourcePel((x - 1) / 2, 0) : 0xabcdefu) << x << "," << y;
        }
}

TEST(BitBlt, RefusesBadArguments)
{
    PatternBitmap source(2, 2);
    // This PS has no bitmap selected, so it has no pels to serve as a source.
    MemoryPs empty;
    WindowPels window(2, 2, RECTL{0, 0, 2, 2});
    POINTL points[4] = {{0, 0}, {2, 2}, {0, 0}, {2, 2}};
    EXPECT_EQ(GpiBitBlt(window.hps, source.hps, 2, points, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(window.hps, source.hps, 4, nullptr, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(window.hps, source.hps, 4, points, 0x66, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(window.hps, empty.hps, 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(0, source.hps, 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(window.hps, source.hdc, 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    for (uint32_t pel : window.pels) EXPECT_EQ(pel, kUntouched);
    // An empty or inverted rectangle draws nothing.
    EXPECT_EQ(Stretch(window.hps, source.hps, 2, 0, 0, 2, 0, 0, 2, 2), GPI_OK);
    // A source of no width counts as empty too. The centre rule would give index 0 for both
    // columns, so the pels are checked as well as the result.
    EXPECT_EQ(Stretch(window.hps, source.hps, 0, 0, 2, 2, 0, 0, 0, 2), GPI_OK);
    for (uint32_t pel : window.pels) EXPECT_EQ(pel, kUntouched);
}

TEST(Erase, FillsThePaintAreaWithTheBackground)
{
    const RECTL clip{1, 1, 3, 4};
    WindowPels window(4, 5, clip, 0x336699);
    EXPECT_TRUE(GpiErase(window.hps));
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            bool inside = x >= 1 && x < 3 && y >= 1 && y < 4;
            EXPECT_EQ(window.pel(x, y), inside ? 0x336699u : kUntouched) << x << "," << y;
        }
    // A memory PS is erased over its bitmap with the default background. Without a bitmap, or with
    // no PS, the call fails.
    PatternBitmap bitmap(2, 2);
    EXPECT_TRUE(GpiErase(bitmap.hps));
    EXPECT_EQ(bitmap.pel(1, 1), lx::gpi::kDefaultBackground);
    MemoryPs empty;
    EXPECT_FALSE(GpiErase(empty.hps));
    EXPECT_FALSE(GpiErase(0));
}

TEST(WindowPs, LivesUntilDestroyedAndOnlyTheWindowCoreDestroysIt)
{
    std::vector<uint32_t> pels(4);
    Surface surface{pels.data(), 2, 2, 2};
    HPS hps = lx::gpi::create_window_ps(surface, RECTL{0, 0, 2, 2});
    Surface seen;
    RECTL clip;
    ASSERT_TRUE(lx::gpi::ps_target(hps, &seen, &clip));
    // The same address shows that the PS draws straight into the lent pels and keeps no copy.
    EXPECT_EQ(seen.top, pels.data());
    EXPECT_FALSE(GpiDestroyPS(hps));
    EXPECT_EQ(GpiSetBitmap(hps, 0), HBM_ERROR);
    lx::gpi::destroy_window_ps(hps);
    EXPECT_FALSE(lx::gpi::ps_target(hps, &seen, &clip));
    EXPECT_FALSE(GpiErase(hps));
}

TEST(BitBlt, TargetsLargerThanTheCacheGiveTheSamePels)
{
    // Either size is over 4 million target pels, one stretched and one copied 1:1. A start at x0 =
    // 1 or 3 puts the first target pel 4 or 12 bytes into its row.
    struct Large {
        USHORT scx, scy;
        int32_t tcx, tcy;
        int32_t x0;  // the window starts off a 16-byte boundary
    };
    for (const Large& l : {Large{100, 90, 2403, 1800, 1}, Large{2403, 1800, 2403, 1800, 3}}) {
        PatternBitmap source(l.scx, l.scy);
        WindowPels window(l.tcx + l.x0, l.tcy, RECTL{0, 0, l.tcx + l.x0, l.tcy});
        EXPECT_EQ(Stretch(window.hps, source.hps, l.x0, 0, l.x0 + l.tcx, l.tcy, 0, 0, l.scx, l.scy), GPI_OK);
        for (int32_t y = 0; y < l.tcy; ++y) {
            // The columns left of x0 lie outside the target rectangle, so column 0 shows whether a
            // row was begun too early.
            ASSERT_EQ(window.pel(0, y), l.x0 ? kUntouched : SourcePel(0, CentreIndex(y, l.tcy, l.scy)));
            for (int32_t x = 0; x < l.tcx; ++x)
                ASSERT_EQ(window.pel(l.x0 + x, y),
                          SourcePel(CentreIndex(x, l.tcx, l.scx), CentreIndex(y, l.tcy, l.scy)))
                    << l.scx << " at " << x << "," << y;
        }
    }
}
