// Text from outside (an environment variable, a file name) shown on a terminal: control
// characters as '?', at most `limit` characters and "..." after them.
#pragma once

#include <string>
#include <string_view>

namespace lx {

inline std::string printable(std::string_view text, size_t limit = 40)
{
    std::string out;
    for (char c : text.substr(0, limit))
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    if (text.size() > limit) out += "...";
    return out;
}

}  // namespace lx
