// Changes of a window's place, size, order, visibility and enabled state.
#pragma once

#include "platform/os2.h"

namespace lx::win {

// Moves and sizes; from_host: without touching the host window, which did it.
void apply_position(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, USHORT swp, bool from_host);

}  // namespace lx::win
