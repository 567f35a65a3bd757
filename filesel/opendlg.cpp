// Browsing is nothing but changing the process's current drive and directory: the dialog keeps no
// state of its own beyond its two buffers, and what it leaves current outlasts it.
#include "filesel/opendlg.h"

#include <string.h>

#include "common/lantorix.h"
#include "filesel/lists.h"
#include "filesel/resolve.h"

CHAR szPath[80];
CHAR szItemText[80];

static VOID FillBothLists(HWND hwnd)
{
    FillDirectoryList(hwnd, szPath);
    FillFileList(hwnd);
}

// A notification from either list: the selected item's text is fetched first, whatever the code.
static MRESULT ListNotification(HWND hwnd, USHORT idList, USHORT usCode, MPARAM mp1, MPARAM mp2)
{
    SHORT sIndex;

    sIndex = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, idList, LM_QUERYSELECTION, MPVOID, MPVOID));
    WinSendDlgItemMsg(hwnd, idList, LM_QUERYITEMTEXT, MPFROM2SHORT(sIndex, 80), MPFROMP(szItemText));

    if (idList == IDC_DIRLIST && usCode == LN_ENTER) {
        // A drive entry begins with a blank: " C:".
        if (szItemText[0] == ' ')
            DosSelectDisk((USHORT)(szItemText[1] - 64));
        else
            DosChDir(szItemText, 0L);
        FillBothLists(hwnd);
        WinSetDlgItemText(hwnd, IDC_FILENAME, "");
        return 0;
    }
    if (idList == IDC_FILELIST && usCode == LN_SELECT) {
        WinSetDlgItemText(hwnd, IDC_FILENAME, szItemText);
        return 0;
    }
    if (idList == IDC_FILELIST && usCode == LN_ENTER) {
        ResolveFileName(szFileName, szItemText);
        WinDismissDlg(hwnd, TRUE);
        return 0;
    }
    return WinDefDlgProc(hwnd, WM_CONTROL, mp1, mp2);
}

// Open: the typed name goes through the resolver, which may change drive and directory.
static MRESULT OpenPressed(HWND hwnd)
{
    WinQueryDlgItemText(hwnd, IDC_FILENAME, 80, szItemText);
    switch (ResolveFileName(szPath, szItemText)) {
        case RESOLVE_FAILED:
            // The text stays for correction; the lists show a drive the name may have selected.
            WinAlarm(HWND_DESKTOP, WA_ERROR);
            FillBothLists(hwnd);
            break;
        case RESOLVE_NO_FILE:
            FillBothLists(hwnd);
            WinSetDlgItemText(hwnd, IDC_FILENAME, "");
            break;
        case RESOLVE_FILE:
            strcpy(szFileName, szPath);
            WinDismissDlg(hwnd, TRUE);
            break;
    }
    return 0;
}

MRESULT OPENDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_INITDLG:
            FillBothLists(hwnd);
            WinSendDlgItemMsg(hwnd, IDC_FILENAME, EM_SETTEXTLIMIT, MPFROMSHORT(80), MPVOID);
            return 0;  // the dialog manager sets the focus

        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == IDC_DIRLIST || SHORT1FROMMP(mp1) == IDC_FILELIST)
                return ListNotification(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp1, mp2);
            break;

        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK:
                    return OpenPressed(hwnd);
                case DID_CANCEL:
                    WinDismissDlg(hwnd, FALSE);
                    return 0;
            }
            break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
