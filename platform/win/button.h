// WC_BUTTON with BS_PUSHBUTTON: pressed while the mouse is down on it, WM_COMMAND (its id,
// CMDSRC_PUSHBUTTON) to its owner on release inside, on Space, and on BM_CLICK.
#pragma once

#include "platform/os2.h"

namespace lx::win {

// Whether hwnd is a push button drawn as the default one now: the focused push button, or the
// BS_DEFAULT button while no other push button of its dialog has the focus.
bool button_shows_default(HWND hwnd);

}  // namespace lx::win
