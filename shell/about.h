// The About dialog (template IDD_ABOUT): the program's name, icon, description and notices.
#pragma once

#include "platform/os2.h"

// Ends the dialog with TRUE on OK (or Enter) and on Cancel (Esc).
MRESULT ABOUTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// File > About: runs the dialog modally, owned by the viewer window hwnd. Returns 0.
MRESULT AboutCommand(HWND hwnd);
