// What any part of the window services may ask of a window by its handle: its class and style, its
// children, its place, its top-level window, whether it shows and takes input. A bad handle gets
// 0, nothing or false.
#pragma once

#include <cstddef>

#include "platform/os2.h"

namespace lx::win {

ULONG window_style(HWND hwnd);
PFNWP class_procedure(PCSZ wc);  // a system class's own window procedure
bool is_class(HWND hwnd, PCSZ wc);

// Children of a window in creation order (which is the template order of a dialog).
size_t child_count(HWND hwnd);
HWND child_at(HWND hwnd, size_t index);

// Window position in its parent, PM coordinates, (xLeft, yBottom) .. (xRight, yTop).
RECTL window_rect_in_parent(HWND hwnd);
// The top-level window (frame, dialog or popup) that holds hwnd; hwnd itself for a top-level one.
HWND top_level_of(HWND hwnd);

bool is_shown(HWND hwnd);       // visible itself and all its ancestors
bool accepts_input(HWND hwnd);  // enabled itself and all its ancestors

}  // namespace lx::win
