// ResolveFileName as the dialog calls it, into its 80 bytes with guard bytes behind them; header
// only, for the targets that build the resolver from its own sources.
#pragma once

#include <cstring>
#include <string>

#include "filesel/resolve.h"

namespace lx::fuzz {

// Resolves `in` up to its first NUL and gives the result; `out` gets the text written. A write past
// the 80 bytes, a result that is no RESOLVE_ value, or a file name without its terminator traps.
inline USHORT resolve_guarded(std::string in, std::string* out)
{
    in.resize(strnlen(in.c_str(), in.size()));
    char text[96];
    std::memset(text, '#', sizeof text);
    USHORT result = ResolveFileName(text, in.data());
    for (size_t i = 80; i < sizeof text; ++i) {
        if (text[i] != '#') __builtin_trap();
    }
    if (result > RESOLVE_FILE) __builtin_trap();
    if (result == RESOLVE_FILE && strnlen(text, 80) == 80) __builtin_trap();
    *out = std::string(text, strnlen(text, 80));
    return result;
}

}  // namespace lx::fuzz
