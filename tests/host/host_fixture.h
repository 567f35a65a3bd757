// The host layer alone on SDL's offscreen driver: video up, one top-level window to aim events at,
// and everything shut down again afterwards.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/host/events.h"
#include "platform/host/host_state.h"
#include "platform/host/top_window.h"
#include "platform/host/video.h"

namespace lx::host {

class HostTest : public testing::Test {
protected:
    static constexpr int kCx = 120, kCy = 80;

    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(video_available(&why)) << why;
        WindowPlacement place;
        place.cx = kCx;
        place.cy = kCy;
        window = TopWindow::create(WindowKind::frame, place, &why);
        ASSERT_TRUE(window) << why;
        window->show();
        drain();
    }
    void TearDown() override
    {
        window.reset();
        reset_state();
    }
    // Takes what the host has queued itself (the window's own showing and sizing).
    void drain()
    {
        Event e;
        while (next_event(&e, 0)) {
        }
    }
    // Pushes an SDL event and translates what comes of it: nullopt when nothing does. The queue is
    // drained first: SDL's poll stops at a mark it leaves behind the events it saw queued.
    std::optional<Event> translated(SDL_Event s)
    {
        drain();
        SDL_PushEvent(&s);
        Event e;
        if (!next_event(&e, 0)) return std::nullopt;
        return e;
    }

    std::unique_ptr<TopWindow> window;
};

}  // namespace lx::host
