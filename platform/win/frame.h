// The frame window class (WC_FRAME): the standard frame with its action bar and client, and the
// bordered frame of dialogs.
#pragma once

#include "platform/os2.h"

namespace lx::win {

MRESULT frame_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

}  // namespace lx::win
