/*
 * Gives a host window its X11 properties and the program's icon, which HostState keeps so that
 * windows introduced later get it too.
 */
#include "platform/host/desktop_identity.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/host/host_state.h"
#include "platform/host/x11.h"

namespace lx::host {
namespace {

void show_icon(SDL_Window* w, std::span<const uint32_t, kIconSize * kIconSize> argb)
{
    if (x11::show_icon(w, argb)) return;
    // The surface borrows argb's pels instead of copying them, at 32 * 4 = 128 bytes a row, so it
    // must be freed before they go.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), kIconSize, kIconSize, 32,
                                           kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(w, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

void introduce_window(SDL_Window* w, WindowKind kind)
{
    x11::introduce(w, kind);
    if (const auto& icon = state().program_icon) show_icon(w, *icon);
}

void set_program_icon(SDL_Window* w, std::span<const uint32_t, 1024> argb)
{
    auto& icon = state().program_icon.emplace();
    std::copy(argb.begin(), argb.end(), icon.begin());
    show_icon(w, icon);
}

}  // namespace lx::host
