// The lists are rebuilt from scratch at every call: one search of the current directory each,
// one entry per call into a single record, nothing cached.
#include "filesel/lists.h"

#include <string.h>

#include "common/lantorix.h"

// A drive entry: blank, drive letter, colon. The letter is stored before each insertion.
static CHAR szDriveEntry[] = "  :";

VOID FillDirectoryList(HWND hwnd, PSZ pszPath)
{
    USHORT usDrive = 0;
    ULONG ulDriveMap = 0;
    USHORT cbPath = 64;
    HDIR hdir = HDIR_SYSTEM;
    USHORT usSearchCount = 1;
    FILEFINDBUF findbuf;
    SHORT i;

    // Current-directory text: drive prefix, then the directory as the query gives it.
    DosQCurDisk(&usDrive, &ulDriveMap);
    pszPath[0] = (CHAR)(usDrive + 64);
    pszPath[1] = ':';
    pszPath[2] = '\\';
    pszPath[3] = '\0';  // stays the prefix alone if the query writes nothing
    DosQCurDir(0, pszPath + 3, &cbPath);
    WinSetDlgItemText(hwnd, IDC_CURDIR, pszPath);

    WinSendDlgItemMsg(hwnd, IDC_DIRLIST, LM_DELETEALL, MPVOID, MPVOID);

    // One entry per present drive, in letter order, ahead of every directory.
    for (i = 0; i < 26; i++) {
        if (ulDriveMap & (1UL << i)) {
            szDriveEntry[1] = (CHAR)('A' + i);
            WinSendDlgItemMsg(hwnd, IDC_DIRLIST, LM_INSERTITEM, MPFROM2SHORT(LIT_END, 0),
                              MPFROMP(szDriveEntry));
        }
    }

    // Subdirectories, sorted; a leading blank keeps the drives above them. "." is left out.
    DosFindFirst("*.*", &hdir, FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY, &findbuf,
                 sizeof findbuf, &usSearchCount, 0L);
    while (usSearchCount) {
        if ((findbuf.attrFile & FILE_DIRECTORY) && strcmp(findbuf.achName, ".") != 0)
            WinSendDlgItemMsg(hwnd, IDC_DIRLIST, LM_INSERTITEM, MPFROM2SHORT(LIT_SORTASCENDING, 0),
                              MPFROMP(findbuf.achName));
        DosFindNext(hdir, &findbuf, sizeof findbuf, &usSearchCount);
    }
}

VOID FillFileList(HWND hwnd)
{
    HDIR hdir = HDIR_SYSTEM;
    USHORT usSearchCount = 1;
    FILEFINDBUF findbuf;

    WinSendDlgItemMsg(hwnd, IDC_FILELIST, LM_DELETEALL, MPVOID, MPVOID);

    // Without FILE_DIRECTORY in the attributes a directory named X.BMP is not found here.
    DosFindFirst("*.BMP", &hdir, FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM, &findbuf, sizeof findbuf,
                 &usSearchCount, 0L);
    while (usSearchCount) {
        WinSendDlgItemMsg(hwnd, IDC_FILELIST, LM_INSERTITEM, MPFROM2SHORT(LIT_SORTASCENDING, 0),
                          MPFROMP(findbuf.achName));
        DosFindNext(hdir, &findbuf, sizeof findbuf, &usSearchCount);
    }
}
