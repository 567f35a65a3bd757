// Host input and window events, already in PM terms: positions in PM coordinates of the window
// (y upwards, video.h), keys as VK_ codes with KC_ modifier flags, typed text in code page 850.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os2_input.h"
#include "platform/os2_types.h"

namespace lx::host {

struct Event {
    enum class Kind {
        none,
        quit,     // the last window went away
        close,    // the close button or the manager's close key
        resized,  // cx, cy: the new size of the window's inside
        moved,    // x, y: the new position of the lower-left corner on the screen
        exposed,  // the host lost the window's pels
        focus_gained,
        focus_lost,
        mouse_move,   // x, y
        button_down,  // x, y, button (1 left, 2 right, 3 middle), clicks
        button_up,    // x, y, button
        wheel,        // x, y of the pointer, wheel notches (positive away from the user)
        key_down,     // vk (0: none), scan, flags, repeat; text: what the key typed, if anything
        key_up,       // vk, scan, flags (KC_LONEKEY for a modifier pressed and released alone)
        text,         // text typed without a key of its own (input methods)
    };
    Kind kind = Kind::none;
    uint32_t window = 0;  // host window id
    int x = 0, y = 0;
    int cx = 0, cy = 0;
    int button = 0;
    int clicks = 0;
    int wheel = 0;
    USHORT vk = 0;
    uint8_t scan = 0;
    USHORT flags = 0;  // KC_SHIFT, KC_CTRL, KC_ALT, KC_LONEKEY
    bool repeat = false;
    std::string text;
};

// The one wait for input of the thread: the next host event, waiting up to timeout_ms for one
// (0: does not wait, negative: waits until one comes). Without a display it sleeps (10 ms at
// most) and returns false. Every source of host input is to be served from here, and memory left
// for the wait (release_at_wait.h) is handed back here before it sleeps.
bool next_event(Event* e, int timeout_ms);
// Modifier and button state as the events seen so far left it.
USHORT modifier_flags();
bool button_is_down(int button);
// The next release of SDL button `sdl_button` is the host's own, sent to end a hold that the user's
// release cannot end (see top_window.cpp): it is not delivered, and the button counts as up. A press
// of the button before it comes cancels that.
void drop_host_release(int sdl_button);

}  // namespace lx::host
