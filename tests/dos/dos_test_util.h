// Small helpers of the file-system tests: the drive map, and aliases with their hash unknown.
#pragma once

#include <string>
#include <string_view>

#include "platform/os2.h"

namespace lx::test {

inline ULONG drive_map()
{
    USHORT drive = 0;
    ULONG map = 0;
    DosQCurDisk(&drive, &map);
    return map;
}

// `pattern` with '#' standing for one hash character of an alias (0-9, A-Z).
inline bool like(std::string_view pattern, std::string_view text)
{
    if (pattern.size() != text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool hash_char = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        if (pattern[i] == '#' ? !hash_char : pattern[i] != c) return false;
    }
    return true;
}

}  // namespace lx::test
