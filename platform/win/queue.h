// The message queue of the one thread.
#pragma once

#include "platform/os2.h"

namespace lx::win {

void post_message(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// A pointer move replaces one still waiting for the same window, as PM keeps only the latest.
void post_mouse_move(HWND hwnd, MPARAM mp1, MPARAM mp2);

}  // namespace lx::win
