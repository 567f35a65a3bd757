// The dialog manager: modal dialogs from templates (WinDlgBox, WinDismissDlg), default dialog
// processing with the dialog keyboard (WinDefDlgProc), and dialog items by id.
#pragma once

#include "platform/os2.h"

namespace lx::win {

// Dialog units to pels with the system font: x unit = average character width / 4, y unit =
// character height / 8, rounded to the nearest pel.
LONG dialog_x_to_pels(LONG units);
LONG dialog_y_to_pels(LONG units);

}  // namespace lx::win
