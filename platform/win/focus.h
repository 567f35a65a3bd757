// The focus window, the mouse capture and the active top-level window.
#pragma once

#include "platform/os2.h"

namespace lx::win {

HWND active_window();
void activate_top_level(HWND top, bool from_host);
void forget_window(HWND hwnd);  // focus, capture, activation let go of a window that goes away

}  // namespace lx::win
