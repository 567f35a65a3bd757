// The resolver changes the current drive and directory as the name says and never restores
// them; the Open-file dialog's browsing is nothing but these changes.
#include "filesel/resolve.h"

#include <string.h>

#define CCH_PATH 80      // the output buffer
#define CB_CURDIR 64     // the directory query's length, terminator included
#define CCH_NAME_MAX 12  // an 8.3 file name

// Upper-cases a to z in place; every other byte stays as it is.
static VOID UpperCase(PSZ psz)
{
    for (; *psz; psz++) {
        if (*psz >= 'a' && *psz <= 'z') *psz = (CHAR)(*psz - 'a' + 'A');
    }
}

// Directory form: the drive prefix, then the current directory. The terminator behind the prefix
// keeps the output a string when the query writes nothing.
static VOID QueryDirectory(PSZ pszOut, PUSHORT pcbDir)
{
    pszOut[3] = '\0';
    DosQCurDir(0, pszOut + 3, pcbDir);
}

// Full path: a backslash unless the output already ends in one (only at the root), then the name.
static VOID AppendName(PSZ pszOut, PSZ pszName)
{
    if (pszOut[strlen(pszOut) - 1] != '\\') strcat(pszOut, "\\");
    strcat(pszOut, pszName);
}

USHORT ResolveFileName(PSZ pszOut, PSZ pszIn)
{
    USHORT usDrive;
    ULONG ulDriveMap;
    USHORT cbDir;
    PSZ pszRest;
    PSZ pszBackslash;
    PSZ pszName;

    cbDir = CB_CURDIR;
    UpperCase(pszIn);
    if (*pszIn == '\0') return RESOLVE_NO_FILE;

    // A drive part: a character outside A to Z gives a number that the selection refuses.
    pszRest = pszIn;
    if (pszIn[1] == ':') {
        if (DosSelectDisk((USHORT)((SHORT)(signed char)pszIn[0] - 64))) return RESOLVE_FAILED;
        pszRest = pszIn + 2;
    }

    // The drive prefix alone: the bytes behind it keep what they held.
    DosQCurDisk(&usDrive, &ulDriveMap);
    pszOut[0] = (CHAR)(usDrive + 64);
    pszOut[1] = ':';
    pszOut[2] = '\\';
    if (*pszRest == '\0') return RESOLVE_NO_FILE;

    pszBackslash = strrchr(pszRest, '\\');

    // A plain name: a directory if the change accepts it, otherwise a file here.
    if (pszBackslash == NULL) {
        if (DosChDir(pszRest, 0L) == 0) return RESOLVE_NO_FILE;
        QueryDirectory(pszOut, &cbDir);
        if (strlen(pszRest) > CCH_NAME_MAX) return RESOLVE_FAILED;
        AppendName(pszOut, pszRest);
        return RESOLVE_FILE;
    }

    // A name in the root, always taken as a file; one that would not fit behind the prefix is
    // refused rather than written past the buffer.
    if (pszBackslash == pszRest) {
        DosChDir("\\", 0L);
        pszName = pszBackslash + 1;
        if (*pszName == '\0') return RESOLVE_NO_FILE;
        if (strlen(pszName) > CCH_PATH - 4) return RESOLVE_FAILED;
        strcpy(pszOut + 3, pszName);
        return RESOLVE_FILE;
    }

    // A directory part and a name; the directory change stays even when the name is refused.
    *pszBackslash = '\0';
    pszName = pszBackslash + 1;
    if (DosChDir(pszRest, 0L)) return RESOLVE_FAILED;
    QueryDirectory(pszOut, &cbDir);
    if (*pszName == '\0') return RESOLVE_NO_FILE;
    if (strlen(pszName) > CCH_NAME_MAX) return RESOLVE_FAILED;
    AppendName(pszOut, pszName);
    return RESOLVE_FILE;
}
