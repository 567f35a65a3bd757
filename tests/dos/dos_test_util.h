// Small helpers shared by the file-system tests.
#pragma once

#include <string>

#include "platform/os2.h"

namespace lx::test {

// The current drive and directory, as "C:\PICS".
inline std::string current_directory()
{
    USHORT drive = 0;
    ULONG map = 0;
    char dir[256] = {};
    USHORT cb = sizeof dir;
    DosQCurDisk(&drive, &map);
    DosQCurDir(0, dir, &cb);
    return std::string{static_cast<char>('@' + drive), ':', '\\'} + dir;
}

inline ULONG drive_map()
{
    USHORT drive = 0;
    ULONG map = 0;
    DosQCurDisk(&drive, &map);
    return map;
}

}  // namespace lx::test
