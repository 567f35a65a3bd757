// Host input as SDL delivers it, pushed onto SDL's event queue; the window services take it at
// their next pump. Positions are pels of a top-level window in PM's coordinates (from its
// lower-left corner). The keyboard goes to the focus window, whichever window SDL would name.
#pragma once

#include <SDL2/SDL.h>

#include "platform/os2.h"

namespace lx::test {

// A key pressed, with the text it types; released.
void host_key_down(SDL_Keycode key, Uint16 mod = KMOD_NONE, const char* text = nullptr);
void host_key_up(SDL_Keycode key, Uint16 mod = KMOD_NONE);
void host_text(const char* utf8);
// The left button pressed or released, `clicks` counting as the host does.
void host_button(HWND top, LONG x, LONG y, bool down, int clicks = 1);
void host_motion(HWND top, LONG x, LONG y);
void host_wheel(HWND top, int notches);
void host_window_event(HWND top, Uint8 event, int data1 = 0, int data2 = 0);

}  // namespace lx::test
