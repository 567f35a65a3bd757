/*
 * Builds SDL events by hand and pushes them onto SDL's queue, where they wait until the window
 * services pump it. Mouse and window events name their target by SDL window id, looked up from the
 * top-level window; mouse positions are turned over to SDL's downward rows. SDL copies an event as
 * it is pushed, so each one can live on the stack.
 */
#include "tests/support/host_input.h"

#include "platform/win/testing.h"

namespace lx::test {

namespace {

Uint32 id_of(HWND top)
{
    return lx::win::testing::host_window_id(top);
}

SDL_Event key_event(Uint32 type, SDL_Keycode key, Uint16 mod)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    // Derived from the key code through SDL's current layout, so the two agree.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// SDL's rows count from the top.
Sint32 host_y(HWND top, LONG y)
{
    // For a framebuffer 480 high, PM's row 0 becomes 479 and row 479 becomes 0.
    return static_cast<Sint32>(lx::win::testing::framebuffer(top).cy - 1 - y);
}

}  // namespace

void host_key_down(SDL_Keycode key, Uint16 mod, const char* text)
{
    SDL_Event e = key_event(SDL_KEYDOWN, key, mod);
    SDL_PushEvent(&e);
    // Text follows its key press, the order in which SDL reports typing. Keys that type nothing
    // pass null.
    if (text) host_text(text);
}

void host_key_up(SDL_Keycode key, Uint16 mod)
{
    SDL_Event e = key_event(SDL_KEYUP, key, mod);
    SDL_PushEvent(&e);
}

void host_text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Cuts the text to the event's fixed buffer, so long text needs several calls.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

void host_button(HWND top, LONG x, LONG y, bool down, int clicks)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id_of(top);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A double click is a press and release with 1, then another pair with 2.
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = static_cast<Sint32>(x);
    e.button.y = host_y(top, y);
    SDL_PushEvent(&e);
}

void host_motion(HWND top, LONG x, LONG y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id_of(top);
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = host_y(top, y);
    SDL_PushEvent(&e);
}

void host_wheel(HWND top, int notches)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id_of(top);
    e.wheel.y = notches;
    // In the normal direction, positive notches turn the wheel away from the user.
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void host_window_event(HWND top, Uint8 event, int data1, int data2)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id_of(top);
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
}

}  // namespace lx::test
