// The host's clock: milliseconds for message times and timers.
#pragma once

#include <cstdint>

namespace lx::host {

// Milliseconds since the clock was first read; never goes back. Message times are its low 32 bits.
uint64_t ticks();

}  // namespace lx::host
