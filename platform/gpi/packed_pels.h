// The pels of device bitmaps, packed: three bytes a pel (blue, green, red, the pel 0x00RRGGBB less
// its empty top byte), rows padded to 4 bytes as the 24-bit rows of the 1.x file layout are, top
// row first. A quarter less memory to make resident than 32-bit pels, and a 24-bit file's rows go
// in as plain copies. Measured on 2 CPUs, setting the rows of an 8192 x 8192 24-bit file: 36-39 ms
// against 52-65 ms into 32-bit pels.
// A pel may be read as a little-endian word from its first byte (the top byte is then masked off):
// the buffer has a word to spare behind its last row, so such a read never leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lx::gpi {

inline constexpr size_t kPackedSlackBytes = 4;

// Bytes of one packed row of cx pels.
inline size_t packed_stride(int32_t cx)
{
    return (static_cast<size_t>(cx) * 3 + 3) / 4 * 4;
}

struct PackedPels {
    uint8_t* top = nullptr;  // the top row
    int32_t cx = 0;
    int32_t cy = 0;
    ptrdiff_t stride = 0;  // bytes from one row to the next

    // Row y in PM coordinates (y = 0 is the bottom row).
    uint8_t* row(int32_t y) const { return top + static_cast<ptrdiff_t>(cy - 1 - y) * stride; }
    uint32_t pel(int32_t x, int32_t y) const { return load_pel(row(y) + 3 * static_cast<ptrdiff_t>(x)); }
    void set_pel(int32_t x, int32_t y, uint32_t pel) const
    {
        store_pel(row(y) + 3 * static_cast<ptrdiff_t>(x), pel);
    }

    static uint32_t load_pel(const uint8_t* at)
    {
        uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return word & 0x00ffffffu;
    }
    static void store_pel(uint8_t* at, uint32_t pel)
    {
        at[0] = static_cast<uint8_t>(pel);
        at[1] = static_cast<uint8_t>(pel >> 8);
        at[2] = static_cast<uint8_t>(pel >> 16);
    }
};

// count packed pels of a bitmap (read a word at a time) into 32-bit ones, and back.
void unpack_row(const uint8_t* from, uint32_t* to, size_t count);
void pack_row(const uint32_t* from, uint8_t* to, size_t count);

}  // namespace lx::gpi
