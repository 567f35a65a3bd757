// A top-level window's framebuffer where nothing is shared with a display server (SDL's offscreen
// driver): memory kept across resizes and only grown, and the parts presented copied into SDL's
// window surface, upside down as SDL counts rows.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tests/host/host_fixture.h"

namespace lx::host {
namespace {

using Framebuffer = HostTest;

TEST_F(Framebuffer, KeepsItsMemoryAcrossResizesAndOnlyGrows)
{
    Surface first = window->framebuffer(kCx, kCy);
    ASSERT_NE(first.top, nullptr);
    EXPECT_EQ(first.cx, kCx);
    EXPECT_EQ(first.cy, kCy);
    EXPECT_EQ(first.stride, kCx);
    Surface smaller = window->framebuffer(kCx / 2, kCy / 2);
    EXPECT_EQ(smaller.top, first.top);
    EXPECT_EQ(smaller.cx, kCx / 2);
    EXPECT_EQ(window->framebuffer(kCx, kCy).top, first.top);
    Surface larger = window->framebuffer(4 * kCx, 4 * kCy);
    ASSERT_NE(larger.top, nullptr);
    larger.row(0)[larger.cx - 1] = 0x123456;  // the last pel is there to be drawn on
    EXPECT_EQ(larger.cy, 4 * kCy);
}

TEST_F(Framebuffer, NoPelsForAnEmptyWindowOrOneBeyondAnyScreen)
{
    for (auto [cx, cy] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}, std::pair{16384, 16384}}) {
        Surface s = window->framebuffer(cx, cy);
        EXPECT_EQ(s.top, nullptr) << cx << " x " << cy;
        EXPECT_EQ(s.cx, 0);
        window->present(std::span<const RECTL>{});  // nothing to present, nothing broken
    }
    EXPECT_NE(window->framebuffer(kCx, kCy).top, nullptr);  // a sane size has pels again
}

TEST_F(Framebuffer, PresentCopiesThePartsToTheWindowSurfaceFlippedAndClipped)
{
    Surface fb = window->framebuffer(kCx, kCy);
    ASSERT_NE(fb.top, nullptr);
    for (int y = 0; y < kCy; ++y)
        for (int x = 0; x < kCx; ++x)
            fb.row(y)[x] = 0x010000u * static_cast<uint32_t>(y) + static_cast<uint32_t>(x);
    SDL_Surface* screen = SDL_GetWindowSurface(SDL_GetWindowFromID(window->id()));
    ASSERT_NE(screen, nullptr);
    // Pels of the window surface as ours are: 0x??RRGGBB.
    ASSERT_TRUE(screen->format->format == SDL_PIXELFORMAT_RGB888 ||
                screen->format->format == SDL_PIXELFORMAT_ARGB8888);
    constexpr uint32_t kUntouched = 0x00abcdef;
    SDL_FillRect(screen, nullptr, kUntouched);
    // One part inside, one reaching past the lower-left corner.
    const RECTL parts[] = {{10, 5, 30, 25}, {-5, -5, 4, 3}};
    window->present(parts);
    auto shown = [&](int x, int y) {  // PM coordinates
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) +
                                              static_cast<ptrdiff_t>(kCy - 1 - y) * screen->pitch);
        return row[x] & 0x00ffffff;
    };
    auto inside = [&](int x, int y) {
        for (const RECTL& p : parts)
            if (rect_contains(p, x, y)) return true;
        return false;
    };
    int wrong = 0;
    for (int y = 0; y < kCy; ++y)
        for (int x = 0; x < kCx; ++x) wrong += shown(x, y) != (inside(x, y) ? fb.row(y)[x] : kUntouched);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace lx::host
