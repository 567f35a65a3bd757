// Code page 850 <-> UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lx {

std::string cp850_to_utf8(std::string_view cp850);
// One Unicode code point to its code page 850 byte; nullopt when the code page has none.
std::optional<unsigned char> cp850_from_codepoint(char32_t cp);
// UTF-8 to code page 850; characters that it cannot hold are dropped (or refused: `complete` false).
std::string utf8_to_cp850(std::string_view utf8, bool* complete = nullptr);

}  // namespace lx
