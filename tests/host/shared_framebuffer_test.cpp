// Framebuffers shared with the X server (MIT-SHM), on the test display: the pels the platform draws
// are what the server shows, the segment only grows, and a top-level window presents through it.
// Skipped without a test display (LX_E2E_DISPLAY, set by scripts/with-desktop.sh).
// Google Test first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/host/host_state.h"
#include "platform/host/top_window.h"
#include "platform/host/video.h"
#include "platform/host/x11_shm_framebuffer.h"

namespace lx::host {
namespace {

constexpr int kCx = 64, kCy = 48;

int ignore_error(Display*, XErrorEvent*)
{
    return 0;
}

uint32_t pattern(int x, int y)
{
    return 0x00204080u + static_cast<uint32_t>(y) * 0x010000u + static_cast<uint32_t>(x);
}

void wait_until_viewable(Display* d, Window w)
{
    for (int i = 0; i < 200; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the window never became viewable";
}

// Pels of `w` that differ from pattern() in its top-left kCx x kCy (rows from the top, as X counts).
int differing_pels(Display* d, Window w)
{
    XImage* image = XGetImage(d, w, 0, 0, kCx, kCy, AllPlanes, ZPixmap);
    if (!image) return -1;
    int wrong = 0;
    for (int y = 0; y < kCy; ++y)
        for (int x = 0; x < kCx; ++x) wrong += (XGetPixel(image, x, y) & 0xffffff) != pattern(x, y);
    XDestroyImage(image);
    return wrong;
}

class SharedFramebuffer : public testing::Test {
protected:
    void SetUp() override
    {
        const char* name = std::getenv("LX_E2E_DISPLAY");
        if (!name || !*name) GTEST_SKIP() << "no test display";
        display_name = name;
        XSetErrorHandler(ignore_error);
        display = XOpenDisplay(name);
        ASSERT_NE(display, nullptr) << name;
        // Above everything and unmanaged: no window manager moves it or takes the focus for it.
        XSetWindowAttributes attrs{};
        attrs.override_redirect = True;
        window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kCx, kCy, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect, &attrs);
        XMapRaised(display, window);
        XSync(display, False);
        wait_until_viewable(display, window);
    }
    void TearDown() override
    {
        if (!display) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    std::string display_name;
    Display* display = nullptr;
    Window window = 0;
};

TEST_F(SharedFramebuffer, WhatIsDrawnIsWhatTheServerShows)
{
    std::unique_ptr<ShmFramebuffer> fb = ShmFramebuffer::create(display, window);
    if (!fb) GTEST_SKIP() << "the test display shares no memory";
    uint32_t* pels = fb->pels(kCx, kCy);
    ASSERT_NE(pels, nullptr);
    for (int y = 0; y < kCy; ++y)
        for (int x = 0; x < kCx; ++x) pels[y * kCx + x] = pattern(x, y);
    fb->put(0, 0, kCx, kCy);
    fb->finish();
    EXPECT_EQ(differing_pels(display, window), 0);
}

TEST_F(SharedFramebuffer, TheSegmentOnlyGrows)
{
    std::unique_ptr<ShmFramebuffer> fb = ShmFramebuffer::create(display, window);
    if (!fb) GTEST_SKIP() << "the test display shares no memory";
    uint32_t* first = fb->pels(kCx, kCy);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fb->pels(kCx / 2, kCy / 2), first);
    uint32_t* larger = fb->pels(4 * kCx, 4 * kCy);
    ASSERT_NE(larger, nullptr);
    larger[16 * kCx * kCy - 1] = 1;  // the whole frame is there to be drawn on
    EXPECT_EQ(fb->pels(kCx, kCy), larger);
    fb->put(0, 0, kCx, kCy);  // a frame of the old size again, from the grown segment
    fb->finish();
}

TEST_F(SharedFramebuffer, NoDisplayOrNoWindowSharesNothing)
{
    EXPECT_EQ(ShmFramebuffer::create(nullptr, window), nullptr);
    EXPECT_EQ(ShmFramebuffer::create(display, 0), nullptr);
}

// The top-level window on SDL's X11 driver presents what is drawn into its framebuffer.
TEST_F(SharedFramebuffer, ATopLevelWindowPresentsItsFramebufferOnTheServer)
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", display_name.c_str(), 1);
    std::string why;
    ASSERT_TRUE(video_available(&why)) << why;
    WindowPlacement place;
    place.cx = kCx;
    place.cy = kCy;
    place.shell_position = true;
    std::unique_ptr<TopWindow> top = TopWindow::create(WindowKind::frame, place, &why);
    ASSERT_TRUE(top) << why;
    top->show();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(top->id()), &info));
    Window x_window = info.info.x11.window;
    wait_until_viewable(display, x_window);
    Surface fb = top->framebuffer(kCx, kCy);
    ASSERT_NE(fb.top, nullptr);
    for (int y = 0; y < kCy; ++y)
        for (int x = 0; x < kCx; ++x) fb.row(kCy - 1 - y)[x] = pattern(x, y);  // y from the top, as X counts
    RECTL whole = fb.bounds();
    top->present(std::span<const RECTL>(&whole, 1));
    XSync(info.info.x11.display, False);
    EXPECT_EQ(differing_pels(display, x_window), 0);
    top.reset();
    reset_state();
}

}  // namespace
}  // namespace lx::host
