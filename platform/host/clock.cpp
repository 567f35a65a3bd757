/*
 * Passes on SDL's 64-bit millisecond count, which doesn't wrap at 32 bits.
 */
#include "platform/host/clock.h"

#include <SDL2/SDL_timer.h>

namespace lx::host {

uint64_t ticks()
{
    return SDL_GetTicks64();
}

}  // namespace lx::host
