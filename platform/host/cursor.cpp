#include "platform/host/cursor.h"

#include <SDL2/SDL.h>

#include <array>

#include "platform/host/top_window.h"

namespace lx::host {
namespace {

std::array<SDL_Cursor*, 4> g_cursors{};  // by SPTR_ value

SDL_SystemCursor system_cursor_of(SHORT shape)
{
    switch (shape) {
        case SPTR_TEXT:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case SPTR_WAIT:
            return SDL_SYSTEM_CURSOR_WAIT;
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
    }
}

}  // namespace

void set_cursor(SHORT shape)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (shape <= 0 || shape >= static_cast<SHORT>(g_cursors.size())) {
        SDL_ShowCursor(SDL_DISABLE);
        flush_display();
        return;
    }
    SDL_Cursor*& c = g_cursors[shape];
    if (!c) c = SDL_CreateSystemCursor(system_cursor_of(shape));  // NULL when headless
    if (c) SDL_SetCursor(c);
    SDL_ShowCursor(SDL_ENABLE);
    flush_display();
}

void release_cursors()
{
    for (SDL_Cursor*& c : g_cursors) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
}

}  // namespace lx::host
