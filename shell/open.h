// The Open command: File > Open... of the viewer window.
#pragma once

#include "platform/os2.h"

// Runs the Open-file dialog and, when it names a file, loads and shows that file in the viewer
// window hwnd. Returns 0, the window procedure's result for IDM_OPEN.
MRESULT OpenCommand(HWND hwnd);
