// The host display: SDL2 video brought up once and its bounds.
// Every position in host/'s interface, on the screen or in a window, counts as PM does: pels from
// the lower-left corner, y upwards. The turns to the top-left counting of SDL, X11 and the
// accessibility bus are all made inside host/; flip_screen_y is the one for the screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os2_types.h"

namespace lx::host {

// The program's start: video on X11 alone from now on, whatever SDL_VIDEODRIVER says. Without it
// (the in-process tests) SDL chooses as SDL_VIDEODRIVER says: its offscreen or dummy driver.
void require_x11();
// Brings SDL video up on first use; false (with the reason, a phrase such as "cannot open the X
// display ':9': no X server is running there") when no display can be opened.
// host_state.h's reset_state() shuts it down again.
bool video_available(std::string* why = nullptr);
// The usable part of the display in pels (a fixed 1600 x 1000 for the headless drivers).
SIZEL desktop_size();
// The whole display's height.
LONG screen_height();
// The row, counted from the other edge of the screen, of the first line of something cy pels high
// whose first line is at y (a point: cy 1); the same turn goes back.
int64_t flip_screen_y(int64_t y, int64_t cy);
bool headless();

}  // namespace lx::host
