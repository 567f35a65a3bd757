// Code page 850: bytes 0-127 are ASCII, the upper half is the table below.
#include "platform/cp850.h"

#include <array>
#include <cstdint>

namespace lx {
namespace {

// Indexed by the byte less 0x80. No value is below 0x80 or stands twice, so a byte turned into its
// code point leads back to that same byte.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

char32_t to_codepoint(unsigned char b)
{
    return b < 0x80 ? b : kUpperHalf[b - 0x80];
}

// Three bytes at most are enough here: the code points come from to_codepoint, whose largest table
// value is 0x25A0. For example 0x00E9 takes the middle branch and becomes C3 A9.
void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`; nullopt for a malformed, overlong or surrogate sequence.
// `pos` always advances by at least one byte.
std::optional<char32_t> decode_utf8(std::string_view s, size_t& pos)
{
    // The caller must pass `pos` below s.size(); there is no check before this read.
    auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    char32_t min;
    // The lead byte gives the number of bytes to follow and the top bits of the code point. `min`
    // is the smallest code point that needs this length, for the overlong test below.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size()) return std::nullopt;
        auto b = static_cast<unsigned char>(s[pos]);
        // The byte that breaks a sequence is not consumed, so the next call takes it as a lead
        // byte: C3 41 loses the C3 but still yields 'A'.
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    // C0 80 decodes to 0, below its `min` of 0x80, and is refused here.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

}  // namespace

std::string cp850_to_utf8(std::string_view cp850)
{
    std::string out;
    out.reserve(cp850.size());
    for (char c : cp850) append_utf8(out, to_codepoint(static_cast<unsigned char>(c)));
    return out;
}

std::optional<unsigned char> cp850_from_codepoint(char32_t cp)
{
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    // As the table has no duplicates, the first match is the only one: 0x00E9 stands at index 2
    // and gives 0x82.
    for (size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::string utf8_to_cp850(std::string_view utf8, bool* complete)
{
    std::string out;
    out.reserve(utf8.size());
    bool all = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // A malformed sequence and a character outside the code page both end as an empty `b`:
        // nothing is written for them and the loop goes on behind them.
        std::optional<char32_t> cp = decode_utf8(utf8, pos);
        std::optional<unsigned char> b = cp ? cp850_from_codepoint(*cp) : std::nullopt;
        if (b) {
            out += static_cast<char>(*b);
        } else {
            all = false;
        }
    }
    // Empty input counts as complete.
    if (complete) *complete = all;
    return out;
}

}  // namespace lx
