/*
 * Turns script bytes into host key and pointer events for a window and runs its messages until
 * idle after each action. The anchor block from headless_windows, set up once per process, is what
 * callers pass to feed_host_input. An action byte picks either a row of the key table or one of
 * four pointer actions, which take their position from the bytes behind it.
 */
#include "fuzz/common/fuzz_support.h"

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <iterator>

#include "platform/win/testing.h"
#include "tests/support/host_input.h"

namespace lx::fuzz {
namespace {

struct Key {
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;  // what SDL_TEXTINPUT brings after it, if anything
};

// The row is the action byte modulo the row count, so adding, removing or moving rows changes what
// saved inputs do.
const Key kKeys[] = {
    {SDLK_TAB, 0, nullptr},
    {SDLK_TAB, KMOD_SHIFT, nullptr},
    {SDLK_LEFT, 0, nullptr},
    {SDLK_RIGHT, 0, nullptr},
    {SDLK_UP, 0, nullptr},
    {SDLK_DOWN, 0, nullptr},
    {SDLK_HOME, 0, nullptr},
    {SDLK_END, 0, nullptr},
    {SDLK_PAGEUP, 0, nullptr},
    {SDLK_PAGEDOWN, 0, nullptr},
    {SDLK_RETURN, 0, nullptr},
    {SDLK_ESCAPE, 0, nullptr},
    {SDLK_SPACE, 0, " "},
    {SDLK_BACKSPACE, 0, nullptr},
    {SDLK_DELETE, 0, nullptr},
    {SDLK_F10, 0, nullptr},
    {SDLK_LALT, 0, nullptr},
    {SDLK_f, KMOD_ALT, "f"},
    {SDLK_o, KMOD_ALT, "o"},
    {SDLK_a, 0, "a"},
    {SDLK_o, 0, "o"},
    {SDLK_b, 0, "b"},
    {SDLK_x, 0, "X"},
    {SDLK_PERIOD, 0, "."},
    {SDLK_BACKSLASH, 0, "\\"},
    {SDLK_e, 0, "\xc3\xa9"},
    {SDLK_e, 0, "\xe2\x82\xac"},
    {SDLK_INSERT, 0, nullptr},
    {SDLK_c, KMOD_CTRL, nullptr},
    {SDLK_v, KMOD_CTRL, nullptr},
};

void dispatch(HAB hab)
{
    lx::win::testing::run_until_idle(hab);
}

void press(const Key& k)
{
    lx::test::host_key_down(k.sym, k.mod, k.text);
    lx::test::host_key_up(k.sym, k.mod);
}

}  // namespace

HAB headless_windows()
{
    // The static runs this once, and the variables must be set before WinInitialize; a failure
    // aborts, so no caller gets a null handle.
    static HAB hab = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        HAB h = WinInitialize(0);
        if (!h || !WinCreateMsgQueue(h, 0)) abort();
        return h;
    }();
    return hab;
}

void feed_host_input(HAB hab, HWND top, std::span<const uint8_t> script, size_t max_actions)
{
    dispatch(hab);
    for (size_t i = 0, taken = 0; i < script.size() && taken < max_actions; ++taken) {
        uint8_t op = script[i++];
        if (op < 0xc0) {
            // With 30 rows, byte 42 gives row 12, the space bar.
            press(kKeys[op % std::size(kKeys)]);
            dispatch(hab);
            continue;
        }
        // A pointer action at a point given by the next two bytes, in 256ths of the window.
        if (!WinIsWindow(hab, top)) return;
        lx::Surface fb = lx::win::testing::framebuffer(top);
        // Only the action byte is used up here, so the next two are read as actions; the skip
        // still counts towards max_actions.
        if (fb.cx <= 0 || fb.cy <= 0 || lx::win::testing::host_window_id(top) == 0) continue;
        // Bytes past the end of the script count as 0.
        uint8_t px = i < script.size() ? script[i++] : 0, py = i < script.size() ? script[i++] : 0;
        // Multiplying first keeps the fraction: width 640 with byte 128 gives 320, and byte 255
        // gives 637, still inside.
        LONG x = fb.cx * px / 256, y = fb.cy * py / 256;
        switch (op & 3) {
            case 0:  // click
                lx::test::host_motion(top, x, y);
                lx::test::host_button(top, x, y, true, 1);
                lx::test::host_button(top, x, y, false, 1);
                break;
            case 1:  // double click
                lx::test::host_button(top, x, y, true, 1);
                lx::test::host_button(top, x, y, false, 1);
                lx::test::host_button(top, x, y, true, 2);
                lx::test::host_button(top, x, y, false, 2);
                break;
            case 2:  // drag up and to the right by a quarter of the window
                lx::test::host_button(top, x, y, true, 1);
                dispatch(hab);
                lx::test::host_motion(top, x + fb.cx / 8, y + fb.cy / 8);
                dispatch(hab);
                // The drag may end outside the window: from x 637 of 640 it goes to 797.
                lx::test::host_motion(top, x + fb.cx / 4, y + fb.cy / 4);
                lx::test::host_button(top, x + fb.cx / 4, y + fb.cy / 4, false, 1);
                break;
            default:
                lx::test::host_motion(top, x, y);
                // Bit 2 picks the direction: 0xc7 turns by 1, 0xc3 by -1.
                lx::test::host_wheel(top, (op & 4) ? 1 : -1);
                break;
        }
        dispatch(hab);
    }
}

}  // namespace lx::fuzz
