// Bitmap files of the 1.x layout made in memory for tests: a 14-byte file header, the 12-byte info
// header, the colour table and the rows bottom first, each padded to 4 bytes; and the same file in
// the short-header layout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "platform/os2.h"
#include "tests/support/little_endian.h"

namespace lx::test {

struct BitmapSpec {
    uint16_t cx = 1;
    uint16_t cy = 1;
    uint16_t bits = 24;
    std::vector<uint32_t> colours;              // 0x00RRGGBB, 2^bits entries for 1, 4, 8 bits
    std::function<uint32_t(int x, int y)> pel;  // y = 0 is the bottom row; an index or 0x00RRGGBB
};

inline size_t RowBytes(uint32_t cx, uint32_t bits)
{
    return (size_t(cx) * bits + 31) / 32 * 4;
}

inline std::vector<BYTE> Os2Bitmap(const BitmapSpec& picture)
{
    std::vector<BYTE> file(26, 0);
    file[0] = 'B';
    file[1] = 'M';
    file[14] = 12;
    put_u16(file, 18, picture.cx);
    put_u16(file, 20, picture.cy);
    put_u16(file, 22, 1);
    put_u16(file, 24, picture.bits);
    for (uint32_t c : picture.colours) {
        file.push_back(BYTE(c));
        file.push_back(BYTE(c >> 8));
        file.push_back(BYTE(c >> 16));
    }
    put_u16(file, 10, uint32_t(file.size()));
    size_t row_bytes = RowBytes(picture.cx, picture.bits);
    for (int y = 0; y < picture.cy; ++y) {
        std::vector<BYTE> row(row_bytes, 0);
        for (int x = 0; x < picture.cx; ++x) {
            uint32_t v = picture.pel ? picture.pel(x, y) : 0;
            if (picture.bits == 24) {
                row[3 * x] = BYTE(v);
                row[3 * x + 1] = BYTE(v >> 8);
                row[3 * x + 2] = BYTE(v >> 16);
            } else {
                size_t bit = size_t(x) * picture.bits;
                row[bit / 8] |= BYTE(v << (8 - picture.bits - bit % 8));
            }
        }
        file.insert(file.end(), row.begin(), row.end());
    }
    put_u32(file, 2, uint32_t(file.size()));
    return file;
}

// The same file in the short-header layout: bytes 14-17 removed, the pixel offset 4 less.
inline std::vector<BYTE> ShortHeader(std::vector<BYTE> file)
{
    uint32_t offset = le16(file, 10);
    file.erase(file.begin() + 14, file.begin() + 18);
    put_u16(file, 10, offset - 4);
    return file;
}

// A 24-bit file in the standard layout, as a string of bytes: rgb(x, y) gives 0xRRGGBB for the pel
// x, y counted from the top-left corner.
inline std::string Os2Bitmap24(uint16_t cx, uint16_t cy, const std::function<uint32_t(int, int)>& rgb)
{
    std::vector<BYTE> file = Os2Bitmap({cx, cy, 24, {}, [&](int x, int y) { return rgb(x, cy - 1 - y); }});
    return std::string(file.begin(), file.end());
}

inline std::string Os2Bitmap24(uint16_t cx, uint16_t cy, uint32_t rgb)
{
    return Os2Bitmap24(cx, cy, [rgb](int, int) { return rgb; });
}

}  // namespace lx::test
