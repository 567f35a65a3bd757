// A window's framebuffer in memory shared with the X server (MIT-SHM): the server reads the pels
// from where the platform drew them, so presenting copies nothing on the program's side.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/host/x11.h"

namespace lx::host {

class ShmFramebuffer final : public x11::SharedFramebuffer {
public:
    // nullptr when the display cannot share memory or the window's visual is not 32-bit XRGB.
    static std::unique_ptr<ShmFramebuffer> create(Display* display, Window window);
    ~ShmFramebuffer() override;
    ShmFramebuffer(const ShmFramebuffer&) = delete;
    ShmFramebuffer& operator=(const ShmFramebuffer&) = delete;

    // The segment only grows, keeping the pages it has.
    uint32_t* pels(int cx, int cy) override;
    void put(int x, int y, int cx, int cy) override;
    void finish() override;

private:
    ShmFramebuffer(Display* display, Window window, Visual* visual, int depth);
    struct Segment;
    bool grow(size_t pels);
    bool fit_image(int cx, int cy);

    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    GC gc_ = nullptr;
    std::unique_ptr<Segment> segment_;
    XImage* image_ = nullptr;  // describes the segment as a frame of the current size
};

}  // namespace lx::host
