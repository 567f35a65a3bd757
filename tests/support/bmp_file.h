// OS/2 1.x bitmap files made at test time: the standard layout, 24 bits per pel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lx::test {

// rgb(x, y) gives 0xRRGGBB for the pel x, y counted from the top-left corner.
inline std::string Os2Bitmap24(uint16_t cx, uint16_t cy, const std::function<uint32_t(int, int)>& rgb)
{
    const uint32_t row_bytes = (cx * 3u + 3u) & ~3u;
    const uint32_t off_bits = 14 + 12;
    const uint32_t size = off_bits + row_bytes * cy;
    std::string f;
    auto put16 = [&](uint32_t v) { f += char(v & 0xff), f += char(v >> 8 & 0xff); };
    auto put32 = [&](uint32_t v) { put16(v & 0xffff), put16(v >> 16); };
    f += "BM";
    put32(size);
    put16(0), put16(0);  // hot spot
    put32(off_bits);
    put32(12), put16(cx), put16(cy), put16(1), put16(24);
    for (int y = cy - 1; y >= 0; y--) {  // bottom row first
        std::string row(row_bytes, '\0');
        for (int x = 0; x < cx; x++) {
            uint32_t c = rgb(x, y);
            row[x * 3] = char(c & 0xff);
            row[x * 3 + 1] = char(c >> 8 & 0xff);
            row[x * 3 + 2] = char(c >> 16 & 0xff);
        }
        f += row;
    }
    return f;
}

inline std::string Os2Bitmap24(uint16_t cx, uint16_t cy, uint32_t rgb)
{
    return Os2Bitmap24(cx, cy, [rgb](int, int) { return rgb; });
}

}  // namespace lx::test
