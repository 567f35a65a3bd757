// For tests: the host side of top-level windows, to feed them host events and read their pels.
#pragma once

#include <cstdint>

#include "platform/os2.h"
#include "platform/surface.h"

namespace lx::win::testing {

// The host window id of a top-level window (0 for others).
uint32_t host_window_id(HWND top);
// What the top-level window's framebuffer holds now (PM coordinates).
Surface framebuffer(HWND top);
// Dispatches everything queued, host events and paints included, without waiting. Returns false
// when WM_QUIT was taken.
bool run_until_idle(HAB hab);

}  // namespace lx::win::testing
