// Termination signals and the wait for input on SDL's X11 driver, on the test display: a SIGTERM
// ends the wait with the quit event whenever it comes and whichever thread takes it. Skipped
// without a test display (LX_E2E_DISPLAY, set by scripts/with-desktop.sh).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/host/events.h"
#include "platform/host/host_state.h"
#include "platform/host/top_window.h"
#include "platform/host/video.h"

namespace lx::host {
namespace {

using Clock = std::chrono::steady_clock;

class QuitSignalTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* name = std::getenv("LX_E2E_DISPLAY");
        if (!name || !*name) GTEST_SKIP() << "no test display";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", name, 1);
        std::string why;
        ASSERT_TRUE(video_available(&why)) << why;
        WindowPlacement place;
        place.cx = 40;
        place.cy = 30;
        place.shell_position = true;
        window = TopWindow::create(WindowKind::frame, place, &why);
        ASSERT_TRUE(window) << why;
        window->show();
        Event e;
        while (next_event(&e, 200)) {  // the window's own showing and exposure
        }
    }
    void TearDown() override
    {
        window.reset();
        reset_state();
    }
    // The kind of the first event a blocking wait gives within `limit`, and how long it took.
    std::pair<Event::Kind, Clock::duration> wait_once(std::chrono::milliseconds limit)
    {
        Event e;
        auto start = Clock::now();
        bool got = next_event(&e, static_cast<int>(limit.count()));
        return {got ? e.kind : Event::Kind::none, Clock::now() - start};
    }
    std::unique_ptr<TopWindow> window;
};

TEST_F(QuitSignalTest, ASignalEndsTheWaitWithQuitWheneverItComesAndWhoeverTakesIt)
{
    struct Case {
        const char* what;
        bool before_the_wait;  // raised while the program was busy, before it waits
        bool other_thread;     // taken by a thread that is not the waiting one
    };
    for (Case c : {Case{"while busy", true, false}, Case{"while asleep, on the waiting thread", false, false},
                   Case{"while asleep, on another thread", false, true}}) {
        SCOPED_TRACE(c.what);
        std::thread sender;
        if (c.before_the_wait) {
            raise(SIGTERM);
        } else {
            sender = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                if (c.other_thread)
                    raise(SIGTERM);  // this thread's own signal: the waiting one is not interrupted
                else
                    kill(getpid(), SIGTERM);
            });
        }
        auto [kind, took] = wait_once(std::chrono::seconds(10));
        if (sender.joinable()) sender.join();
        EXPECT_EQ(kind, Event::Kind::quit);
        EXPECT_LT(took, std::chrono::seconds(3));
    }
    // Nothing more: the signals were taken once each.
    EXPECT_EQ(wait_once(std::chrono::milliseconds(100)).first, Event::Kind::none);
}

}  // namespace
}  // namespace lx::host
