/*
 * Follows device contexts, presentation spaces and bitmaps from creation to release, and checks
 * that each call refuses handles that are stale or of the wrong kind. A context is opened first, a
 * PS is tied to it, and a bitmap is created and selected through the PS; a selected bitmap cannot
 * be deleted until it is deselected or its context is gone. Further tests cover size limits,
 * refused memory, a reset of the whole state and the delayed return of a deleted bitmap's pels.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstring>

#include "platform/gpi/gpi_state.h"
#include "platform/release_at_wait.h"
#include "platform/trace.h"
#include "tests/support/memory_ps.h"

using lx::test::MemoryPs;

TEST(DeviceContext, OpensMemoryContextsOnlyAndAnyAnchorBlock)
{
    // The last argument names a context to be compatible with, or 0 for none. The first may be
    // anything: 0 and 0x1234 both work.
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    EXPECT_NE(hdc, 0u);
    HDC other = DevOpenDC(0x1234, OD_MEMORY, "*", 0, nullptr, hdc);
    EXPECT_NE(other, 0u);
    EXPECT_EQ(DevOpenDC(0, 2 /* a printer queue */, "*", 0, nullptr, 0), 0u);
    EXPECT_EQ(DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0x7777), 0u);  // no such context to be compatible with
    // DevCloseDC reports success as 0, the reverse of the Gpi calls below, which return TRUE.
    EXPECT_EQ(DevCloseDC(other), 0u);
    EXPECT_EQ(DevCloseDC(hdc), 0u);
    EXPECT_NE(DevCloseDC(hdc), 0u);  // stale
    EXPECT_NE(DevCloseDC(0), 0u);
}

TEST(PresentationSpace, CreationNeedsAFreeMemoryContextPelsAndAssociation)
{
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    // Each of these three calls lacks one thing: the association flag, the unit of pels, then the
    // context. None of them may leave the context taken, or the valid call that follows would
    // fail.
    EXPECT_EQ(GpiCreatePS(0, hdc, &page, PU_PELS), 0u);
    EXPECT_EQ(GpiCreatePS(0, hdc, &page, GPIA_ASSOC), 0u);
    EXPECT_EQ(GpiCreatePS(0, 0, &page, PU_PELS | GPIA_ASSOC), 0u);
    HPS hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC | GPIT_NORMAL);
    ASSERT_NE(hps, 0u);
    EXPECT_EQ(GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC), 0u);  // already has one
    EXPECT_FALSE(GpiDestroyPS(hdc));                                  // a context is not a PS
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_FALSE(GpiDestroyPS(hps));
    // Destroying the PS frees its context for a new one. The new handle differs, so code still
    // holding the old one cannot reach the new PS by mistake.
    HPS again = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC);
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, hps);  // handles are not reused
    EXPECT_TRUE(GpiDestroyPS(again));
    EXPECT_EQ(DevCloseDC(hdc), 0u);
}

TEST(PresentationSpace, ReportsOneDeviceFormatOfOnePlaneAnd32Bits)
{
    MemoryPs mem;
    // The -1 values show how far the call writes: asked for 2 values, it fills planes and bits and
    // leaves formats[2] alone.
    LONG formats[4] = {-1, -1, -1, -1};
    EXPECT_TRUE(GpiQueryDeviceBitmapFormats(mem.hps, 2, formats));
    EXPECT_EQ(formats[0], 1);
    EXPECT_EQ(formats[1], 32);
    EXPECT_EQ(formats[2], -1);
    EXPECT_FALSE(GpiQueryDeviceBitmapFormats(mem.hps, 1, formats));
    EXPECT_FALSE(GpiQueryDeviceBitmapFormats(mem.hps, 2, nullptr));
    EXPECT_FALSE(GpiQueryDeviceBitmapFormats(mem.hdc, 2, formats));
}

// One header to try, in the order length, width, height, planes, bits, with whether a bitmap
// should come of it.
struct CreateCase {
    const char* what;
    BITMAPINFOHEADER header;
    bool created;
};

TEST(DeviceBitmap, CreatesWithinTheLimitsAndRefusesTheRest)
{
    // The limits are on the product as well as on each side. 16384 x 16384 is exactly 2^28 pels
    // and passes; one more row is refused. At 32768 x 32768 there are 2^30 pels, and 4 bytes each
    // make 2^32, which a 32-bit size would see as 0.
    const CreateCase cases[] = {
        {"1 x 1", {12, 1, 1, 1, 32}, true},
        {"65535 x 1", {12, 65535, 1, 1, 32}, true},
        {"1 x 65535", {12, 1, 65535, 1, 32}, true},
        {"2^28 pels exactly", {12, 16384, 16384, 1, 32}, true},
        {"file's own format asked", {12, 3, 3, 1, 8}, true},
        {"0 wide", {12, 0, 10, 1, 32}, false},
        {"0 high", {12, 10, 0, 1, 32}, false},
        {"one row past 2^28", {12, 16384, 16385, 1, 32}, false},
        {"65535 x 65535", {12, 65535, 65535, 1, 32}, false},
        {"32768 x 32768, whose bytes wrap to 0 in 32 bits", {12, 32768, 32768, 1, 32}, false},
        {"a header of another length", {40, 4, 4, 1, 32}, false},
    };
    MemoryPs mem;
    for (const CreateCase& c : cases) {
        HBITMAP hbm = GpiCreateBitmap(mem.hps, &c.header, 0, nullptr, nullptr);
        EXPECT_EQ(hbm != 0, c.created) << c.what;
        if (hbm) {
            // The bitmap reports the device's own format, 1 plane and 32 bits, even where the
            // header asked for 8.
            BITMAPINFOHEADER query{};
            EXPECT_TRUE(GpiQueryBitmapParameters(hbm, &query)) << c.what;
            EXPECT_EQ(query.cx, c.header.cx) << c.what;
            EXPECT_EQ(query.cy, c.header.cy) << c.what;
            EXPECT_EQ(query.cPlanes, 1) << c.what;
            EXPECT_EQ(query.cBitCount, 32) << c.what;
            EXPECT_TRUE(GpiDeleteBitmap(hbm)) << c.what;
        }
    }
    // This header is valid, so the two refusals come from the missing PS and the missing header.
    BITMAPINFOHEADER header{12, 2, 2, 1, 32};
    EXPECT_EQ(GpiCreateBitmap(0, &header, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(GpiCreateBitmap(mem.hps, nullptr, 0, nullptr, nullptr), 0u);
}

TEST(DeviceBitmap, SelectionReturnsThePreviousAndGuardsDeletion)
{
    MemoryPs mem;
    BITMAPINFOHEADER header{12, 4, 4, 1, 32};
    HBITMAP first = GpiCreateBitmap(mem.hps, &header, 0, nullptr, nullptr);
    HBITMAP second = GpiCreateBitmap(mem.hps, &header, 0, nullptr, nullptr);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);

    EXPECT_EQ(GpiSetBitmap(mem.hps, first), 0u);
    EXPECT_FALSE(GpiDeleteBitmap(first));  // selected
    EXPECT_EQ(GpiSetBitmap(mem.hps, second), first);
    EXPECT_TRUE(GpiDeleteBitmap(first));
    EXPECT_FALSE(GpiDeleteBitmap(first));  // stale
    // A failed selection must leave the current bitmap in place; the next call proves it by
    // returning second as the previous one.
    EXPECT_EQ(GpiSetBitmap(mem.hps, first), HBM_ERROR);
    EXPECT_EQ(GpiSetBitmap(mem.hps, second), second);  // selecting it again keeps it

    MemoryPs other;
    EXPECT_EQ(GpiSetBitmap(other.hps, second), HBM_ERROR);  // already selected elsewhere
    EXPECT_EQ(GpiSetBitmap(mem.hdc, 0), HBM_ERROR);         // a context is not a PS
    EXPECT_FALSE(GpiQueryBitmapParameters(second, nullptr));
    // A PS handle is not accepted as a bitmap, even though it is a live handle.
    EXPECT_FALSE(GpiQueryBitmapParameters(mem.hps, &header));

    // Selecting 0 deselects and returns what was selected. The second time that is 0, meaning
    // nothing was selected, which is distinct from HBM_ERROR.
    EXPECT_EQ(GpiSetBitmap(mem.hps, 0), second);
    EXPECT_EQ(GpiSetBitmap(mem.hps, 0), 0u);
    EXPECT_TRUE(GpiDeleteBitmap(second));
}

TEST(DeviceBitmap, DestroyingThePsThenClosingTheContextReleasesTheSelection)
{
    // Set up before the first call, because the list compared below must hold the whole sequence
    // from DevOpenDC on.
    lx::TraceRecorder recorder;
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    HPS hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER header{12, 8, 8, 1, 32};
    HBITMAP hbm = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
    GpiSetBitmap(hps, hbm);
    // The bitmap is still selected here. It can be deleted afterwards only if the selection ends
    // with the PS or its context.
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_EQ(DevCloseDC(hdc), 0u);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));

    const std::vector<std::string> expected = {"DevOpenDC",      "GpiCreatePS",  "GpiCreateBitmap",
                                               "GpiSetBitmap",   "GpiDestroyPS", "DevCloseDC",
                                               "GpiDeleteBitmap"};
    EXPECT_EQ(recorder.calls(), expected);
    EXPECT_EQ(recorder.entries().back().args[0], hbm);
    EXPECT_EQ(recorder.entries().back().result, uintptr_t{TRUE});
}

TEST(DeviceBitmap, ClosingTheContextFirstAlsoFreesTheBitmap)
{
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    // A null page size is accepted just as the 0 x 0 page is.
    HPS hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER header{12, 8, 8, 1, 32};
    HBITMAP hbm = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
    GpiSetBitmap(hps, hbm);
    // Here the context goes first, with its PS still alive. The PS keeps a valid handle that can
    // be destroyed, but nothing can be selected into it.
    EXPECT_EQ(DevCloseDC(hdc), 0u);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
    EXPECT_EQ(GpiSetBitmap(hps, 0), HBM_ERROR);  // no device any more
    EXPECT_TRUE(GpiDestroyPS(hps));
}

TEST(DeviceBitmap, MemoryRefusedByTheHostIsAFailureNotAnAbort)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#else
    MemoryPs mem;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again.
    rlimit tight = saved;
    tight.rlim_cur = rlim_t{512} << 20;  // less than the 768 MiB of a 2^28-pel bitmap
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    BITMAPINFOHEADER header{12, 16384, 16384, 1, 32};
    HBITMAP hbm = GpiCreateBitmap(mem.hps, &header, 0, nullptr, nullptr);
    // Restored before the check, so that reporting a failure and running later tests have the full
    // address space.
    setrlimit(RLIMIT_AS, &saved);
    EXPECT_EQ(hbm, 0u);
#endif
}

TEST(GpiState, AResetReleasesEveryObjectAndEveryHandleGoesStale)
{
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    HPS hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER header{12, 4, 4, 1, 32};
    HBITMAP hbm = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
    // The bitmap is selected on purpose: the reset has to release it even in the state in which
    // GpiDeleteBitmap would refuse.
    ASSERT_NE(GpiSetBitmap(hps, hbm), HBM_ERROR);
    lx::gpi::reset_state();
    BITMAPINFOHEADER query{};
    EXPECT_FALSE(GpiQueryBitmapParameters(hbm, &query));
    EXPECT_FALSE(GpiDestroyPS(hps));
    EXPECT_NE(DevCloseDC(hdc), 0u);
    // What comes after starts from nothing: a context takes a presentation space again.
    HDC fresh = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    HPS ps = GpiCreatePS(0, fresh, nullptr, PU_PELS | GPIA_ASSOC);
    EXPECT_NE(ps, 0u);
    EXPECT_TRUE(GpiDestroyPS(ps));
    EXPECT_EQ(DevCloseDC(fresh), 0u);
}

// A deleted bitmap's pels go back to the host at the next wait for input. Until then its pages stay
// its own: a bitmap made at once is given other pages, and what it holds survives the release.
TEST(DeviceBitmap, ABitmapMadeRightAfterADeleteNeverSharesItsPages)
{
    const USHORT side = 2048;  // 12 MiB: large enough to be left for the wait
    const size_t bytes = lx::gpi::packed_stride(side) * side;
    auto fill = [](const lx::gpi::PackedPels& p, uint8_t value) {
        std::memset(p.top, value, size_t(p.stride) * p.cy);
    };
    // Releases whatever earlier tests left waiting, so the count read later starts from this
    // test's own bitmap.
    lx::release_before_wait();
    MemoryPs mem;
    HBITMAP old = mem.select_new(side, side);
    ASSERT_NE(old, 0u);
    // Kept for its address alone, to be compared with the new bitmap's pels.
    const uint8_t* old_pels = mem.pels().top;
    fill(mem.pels(), 0x11);
    ASSERT_EQ(GpiSetBitmap(mem.hps, 0), old);
    ASSERT_TRUE(GpiDeleteBitmap(old));
    // At least 2048 rows of 6144 bytes must be waiting, which shows that the delete did not hand
    // them back at once.
    EXPECT_GE(lx::bytes_waiting_for_release(), bytes);

    HBITMAP fresh = mem.select_new(side, side);
    ASSERT_NE(fresh, 0u);
    lx::gpi::PackedPels pels = mem.pels();
    // The two ranges are apart if either one ends at or before the start of the other.
    EXPECT_TRUE(pels.top + bytes <= old_pels || old_pels + bytes <= pels.top);
    fill(pels, 0x22);
    lx::release_before_wait();
    EXPECT_EQ(lx::bytes_waiting_for_release(), 0u);
    // Samples a grid instead of all 4 million pels. A pel is three bytes of 0x22, so pages lost or
    // cleared by the release would show as another value.
    for (int32_t y = 0; y < side; y += 97)
        for (int32_t x = 0; x < side; x += 89) ASSERT_EQ(pels.pel(x, y), 0x222222u) << x << "," << y;
}
