// The About dialog shows only what its template holds; its procedure just ends it.
#include "shell/about.h"

#include "common/lantorix.h"

MRESULT ABOUTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_COMMAND) {
        switch (SHORT1FROMMP(mp1)) {
            case DID_OK:
            case DID_CANCEL:
                WinDismissDlg(hwnd, TRUE);
                return 0;
        }
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT AboutCommand(HWND hwnd)
{
    WinDlgBox(HWND_DESKTOP, hwnd, ABOUTDLGPROC, 0, IDD_ABOUT, NULL);
    return 0;
}
