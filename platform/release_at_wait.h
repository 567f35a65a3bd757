// Memory handed back to the host at the program's next wait for input rather than inside the call
// that freed it: the block of a load and the bitmap that a new one replaces go back once the new
// picture is on screen, and are back by the time the program idles. A region stays mapped until
// then, so nothing made in the meantime can be given its pages.
#pragma once

#include <cstddef>

namespace lx {

// Mappings smaller than this are unmapped at once: that costs little.
inline constexpr size_t kReleaseAtWaitBytes = size_t{8} << 20;
// At most this much waits; past it the oldest regions are unmapped at once, so that a program that
// frees much without waiting does not grow.
inline constexpr size_t kMostWaitingBytes = size_t{3} << 30;

// Takes over an anonymous mapping of whole pages, to be unmapped at the next wait for input.
void unmap_at_wait(void* mapping, size_t bytes);

// What the wait for input does before it sleeps: every region left for it is handed back, its
// pages spread over workers.
void release_before_wait();

// Bytes waiting to be handed back.
size_t bytes_waiting_for_release();

}  // namespace lx
