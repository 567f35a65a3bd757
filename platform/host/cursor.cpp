/*
 * Maps pointer shapes to SDL system cursors, each created on first use and cached in HostState
 * under its shape number. Until note_presented has run, set_cursor only overwrites the one kept
 * shape. After that it shows shapes directly, and show_kept_cursor replays whatever was kept.
 */
#include "platform/host/cursor.h"

#include <SDL2/SDL.h>

#include "platform/host/host_state.h"
#include "platform/host/top_window.h"
#include "platform/os2_input.h"

namespace lx::host {
namespace {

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

void show(SHORT shape)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    auto& cursors = state().cursors;
    if (shape <= 0 || shape >= static_cast<SHORT>(cursors.size())) {
        SDL_ShowCursor(SDL_DISABLE);
        flush_display();
        return;
    }
    CursorHandle& c = cursors[shape];
    if (!c) c.reset(SDL_CreateSystemCursor(system_cursor_of(shape)));  // NULL when headless
    if (c) SDL_SetCursor(c.get());
    SDL_ShowCursor(SDL_ENABLE);
    flush_display();
}

}  // namespace

void set_cursor(SHORT shape)
{
    HostState& s = state();
    if (!s.presented) {
        s.kept_cursor = shape;
        return;
    }
    s.kept_cursor.reset();
    show(shape);
}

void note_presented()
{
    state().presented = true;
}

void show_kept_cursor()
{
    HostState& s = state();
    // The shape goes by value, so set_cursor can reset kept_cursor and still use it; a kept shape
    // is therefore replayed only once.
    if (s.presented && s.kept_cursor) set_cursor(*s.kept_cursor);
}

}  // namespace lx::host
