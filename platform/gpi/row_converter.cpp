/*
 * Turns source rows of 1, 4, 8 or 24 bits per pel into packed three-byte pels. The constructor
 * reads the colour table once into lookup tables, and convert then picks the loop for the bit
 * depth. Converting changes nothing in the converter, so several threads can share one for
 * different rows. The free functions give the row and table sizes by which a caller steps through
 * the source.
 */
#include "platform/gpi/row_converter.h"

#include <cstring>

#include "platform/gpi/packed_pels.h"

namespace lx::gpi {
namespace {

// Pel i of a packed row of cx pels: a word's store where the next pel overwrites its spare byte,
// three bytes for the last.
inline void put(uint8_t* row, uint32_t i, uint32_t cx, uint32_t pel)
{
    // Pels must be written in rising order: with cx = 2, pel 0 stores bytes 0 to 3, then pel 1
    // rewrites byte 3.
    if (i + 1 < cx) {
        std::memcpy(row + 3 * size_t{i}, &pel, sizeof pel);
    } else {
        PackedPels::store_pel(row + 3 * size_t{i}, pel);
    }
}

// Entry i of the colour table behind the 12-byte info header: blue, green, red.
uint32_t table_entry(const BITMAPINFO& info, uint32_t i)
{
    const BYTE* rgb = reinterpret_cast<const BYTE*>(&info) + sizeof(BITMAPINFOHEADER) + 3 * i;
    return (uint32_t{rgb[2]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[0];
}

}  // namespace

bool is_convertible_format(uint32_t planes, uint32_t bit_count)
{
    return planes == 1 && (bit_count == 1 || bit_count == 4 || bit_count == 8 || bit_count == 24);
}

uint64_t source_row_bytes(uint32_t cx, uint32_t bit_count)
{
    if (!is_convertible_format(1, bit_count)) return 0;
    // Widened first, as cx * 24 can exceed 32 bits. Ten pels of 4 bits are 40 bits, which round up
    // to 8 bytes.
    uint64_t bits = uint64_t{cx} * bit_count;
    return (bits + 31) / 32 * 4;
}

uint32_t colour_table_entries(uint32_t bit_count)
{
    return bit_count == 24 ? 0 : uint32_t{1} << bit_count;
}

RowConverter::RowConverter(const BITMAPINFO& info) : bit_count_(info.cBitCount)
{
    uint32_t entries = colour_table_entries(bit_count_);
    for (uint32_t i = 0; i < entries && i < colours_.size(); ++i) colours_[i] = table_entry(info, i);
    if (bit_count_ == 1) {
        // Bit 7 is the leftmost pel: byte 0x80 gives colour 1, then seven times colour 0.
        for (uint32_t b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit) by_byte_[b][bit] = colours_[(b >> (7 - bit)) & 1];
    } else if (bit_count_ == 4) {
        for (uint32_t b = 0; b < 256; ++b) {
            by_byte_[b][0] = colours_[b >> 4];
            by_byte_[b][1] = colours_[b & 15];
        }
    }
}

void RowConverter::convert(const BYTE* source, uint8_t* target, uint32_t cx) const
{
    switch (bit_count_) {
        case 1:
            convert_1(source, target, cx);
            break;
        case 4:
            convert_4(source, target, cx);
            break;
        case 8:
            convert_8(source, target, cx);
            break;
        case 24:
            // The file's blue, green, red are the packed pel's bytes.
            std::memcpy(target, source, 3 * size_t{cx});
            break;
        default:
            break;
    }
}

void RowConverter::convert_1(const BYTE* source, uint8_t* target, uint32_t cx) const
{
    for (uint32_t i = 0; i < cx; ++i) put(target, i, cx, by_byte_[source[i / 8]][i % 8]);
}

void RowConverter::convert_4(const BYTE* source, uint8_t* target, uint32_t cx) const
{
    // An odd cx leaves the last byte's low half unused: 3 pels read 2 bytes.
    for (uint32_t i = 0; i < cx; ++i) put(target, i, cx, by_byte_[source[i / 2]][i % 2]);
}

void RowConverter::convert_8(const BYTE* source, uint8_t* target, uint32_t cx) const
{
    for (uint32_t i = 0; i < cx; ++i) put(target, i, cx, colours_[source[i]]);
}

}  // namespace lx::gpi
