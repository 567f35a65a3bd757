// Turns a name typed by the user or given on the command line into the current drive and
// directory, and, when it ends in a file name, that file's full path.
#pragma once

#include "platform/os2.h"

#define RESOLVE_FAILED 0   // the name is refused
#define RESOLVE_NO_FILE 1  // empty, a drive alone, or a directory that is now current
#define RESOLVE_FILE 2     // the output holds a full file path

// pszOut: an 80-byte buffer. pszIn: upper-cased in place, and cut at its last backslash when
// that backslash separates a directory part from a name.
USHORT ResolveFileName(PSZ pszOut, PSZ pszIn);
