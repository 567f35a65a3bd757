// File > Open...: the dialog names a file, the loader makes a bitmap of it in hpsMemory, and that
// bitmap becomes the one on display.
#include "shell/open.h"

#include "bitmap/loader.h"
#include "common/lantorix.h"
#include "filesel/opendlg.h"

// After a failed load the bitmap that was on display is referenced no more. It goes as soon as it
// is out of hpsMemory: the loader has already deselected it when it failed after selecting its new
// bitmap, otherwise it is still selected and leaves now. Either way only the bitmap on display
// (none) stays alive.
static VOID ReleaseReplacedBitmap(HBITMAP hbmReplaced)
{
    GpiSetBitmap(hpsMemory, 0);  // the result is hbmReplaced when it was still selected, else 0
    GpiDeleteBitmap(hbmReplaced);
}

MRESULT OpenCommand(HWND hwnd)
{
    USHORT usResult;
    HWND hwndFrame;
    HBITMAP hbmNew;

    usResult = WinDlgBox(HWND_DESKTOP, hwnd, OPENDLGPROC, 0, IDD_OPEN, NULL);
    if (usResult == 0 || usResult == DID_ERROR)  // cancelled, or no dialog could be built
        return 0;
    if (szFileName[0] == '\0') return 0;

    // The title names the file before the load, whatever its outcome.
    hwndFrame = WinQueryWindow(hwnd, QW_PARENT, FALSE);
    WinSetWindowText(hwndFrame, szFileName);

    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    hbmNew = LoadBitmapFile(hpsMemory);
    if (hbmCurrent != 0) {
        if (hbmNew != 0)
            GpiDeleteBitmap(hbmCurrent);  // selecting the new bitmap took the old one out
        else
            ReleaseReplacedBitmap(hbmCurrent);
    }
    hbmCurrent = hbmNew;
    WinInvalidateRect(hwnd, NULL, FALSE);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    return 0;
}
