// The Open-file dialog (template IDD_OPEN): browse drives and directories, pick or type a name.
#pragma once

#include "platform/os2.h"

// The dialog's two buffers, static for the life of the program: the current-directory text and
// the resolver's output (szPath); the typed name or the selected list item (szItemText).
extern CHAR szPath[80];
extern CHAR szItemText[80];

// Ends the dialog with TRUE and a full path in szFileName, or with FALSE.
MRESULT OPENDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
