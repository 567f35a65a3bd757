// Host input of any kind, in any order, leaves the window system consistent: a fixed-seed stream
// of keys, clicks, moves, wheels, resizes and closes against the frame with its menu.
#include <random>

#include "tests/support/win_test.h"

namespace lx::win {
namespace {

using namespace lx::test;

TEST_F(WinTest, ANoisyStreamOfHostEventsBreaksNothing)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    ASSERT_NE(frame, 0u);
    idle();
    std::mt19937 rng(1234);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const SDL_Keycode keys[] = {SDLK_f,    SDLK_o,  SDLK_b,    SDLK_F10, SDLK_LALT, SDLK_ESCAPE, SDLK_RETURN,
                                SDLK_DOWN, SDLK_UP, SDLK_HOME, SDLK_END, SDLK_LEFT, SDLK_TAB,    SDLK_z};
    for (int i = 0; i < 3000; ++i) {
        // Events go to the frame, to whatever other top-level window exists (a pull-down), or nowhere.
        HWND target = pick(3) == 0 ? WinQueryWindow(frame, QW_PREV, FALSE) : frame;
        uint32_t id = pick(50) == 0 ? 999 : lx::win::testing::host_window_id(target ? target : frame);
        SDL_Event e{};
        switch (pick(6)) {
            case 0:
            case 1:
                e.type = pick(2) ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.windowID = id;
                e.key.keysym.sym = keys[pick(std::size(keys))];
                e.key.keysym.mod = pick(3) == 0 ? KMOD_LALT : 0;
                SDL_PushEvent(&e);
                if (e.type == SDL_KEYDOWN && pick(2)) {
                    SDL_Event t{};
                    t.type = SDL_TEXTINPUT;
                    t.text.text[0] = static_cast<char>('a' + pick(26));
                    SDL_PushEvent(&t);
                }
                break;
            case 2:
                e.type = pick(2) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.windowID = id;
                e.button.button = static_cast<Uint8>(1 + pick(3));
                e.button.clicks = static_cast<Uint8>(1 + pick(3));
                e.button.x = pick(900) - 50;
                e.button.y = pick(700) - 50;
                SDL_PushEvent(&e);
                break;
            case 3:
                e.type = pick(4) ? SDL_MOUSEMOTION : SDL_MOUSEWHEEL;
                e.motion.windowID = id;
                e.motion.x = pick(900) - 50;
                e.motion.y = pick(700) - 50;
                if (e.type == SDL_MOUSEWHEEL) e.wheel.y = pick(7) - 3;
                SDL_PushEvent(&e);
                break;
            case 4:
                if (pick(10) == 0)
                    SDL_SetWindowSize(SDL_GetWindowFromID(lx::win::testing::host_window_id(frame)),
                                      1 + pick(900), 1 + pick(700));
                break;
            default:
                e.type = SDL_WINDOWEVENT;
                e.window.windowID = id;
                e.window.event = static_cast<Uint8>(pick(3) == 0 ? SDL_WINDOWEVENT_FOCUS_LOST
                                                    : pick(2)    ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                 : SDL_WINDOWEVENT_EXPOSED);
                SDL_PushEvent(&e);
                break;
        }
        if (pick(4) == 0) {
            QMSG q;
            while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
                if (q.msg != WM_QUIT) WinDispatchMsg(hab, &q);
            }
        }
    }
    idle();
    // Menu mode may be on or off, but the frame and client are whole and take a plain key.
    EXPECT_TRUE(WinIsWindow(hab, frame));
    EXPECT_TRUE(WinIsWindow(hab, client));
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    EXPECT_EQ(WinQueryWindow(frame, QW_PREV, FALSE), 0u);  // no pull-down left behind
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
}

}  // namespace
}  // namespace lx::win
