// The viewer window: the client of the frame, class "Lantorix".
#pragma once

#include "platform/os2.h"

extern CHAR szClientClass[];  // "Lantorix"

// Paints the bitmap on display stretched over the whole window, or erases it; runs the menu commands.
MRESULT CLIENTWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
