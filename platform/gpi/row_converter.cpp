#include "platform/gpi/row_converter.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LX_SSSE3_ROWS 1
#endif

namespace lx::gpi {
namespace {

#ifdef LX_SSSE3_ROWS
// Four pels a step: 16 bytes loaded from the row, their first 12 shuffled into four 32-bit pels
// with a zero top byte. A step only loads while 4 bytes past its 12 are still pels of the row.
// Returns how many pels it converted.
__attribute__((target("ssse3"))) uint32_t convert_24_ssse3(const BYTE* source, uint32_t* target, uint32_t cx)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    uint32_t i = 0;
    for (; i + 6 <= cx; i += 4) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * size_t{i}));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_shuffle_epi8(bytes, spread));
    }
    return i;
}

bool has_ssse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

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
        for (uint32_t b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit) by_byte_[b][bit] = colours_[(b >> (7 - bit)) & 1];
    } else if (bit_count_ == 4) {
        for (uint32_t b = 0; b < 256; ++b) {
            by_byte_[b][0] = colours_[b >> 4];
            by_byte_[b][1] = colours_[b & 15];
        }
    }
}

void RowConverter::convert(const BYTE* source, uint32_t* target, uint32_t cx) const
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
            convert_24(source, target, cx);
            break;
        default:
            break;
    }
}

void RowConverter::convert_1(const BYTE* source, uint32_t* target, uint32_t cx) const
{
    uint32_t whole = cx / 8;
    for (uint32_t i = 0; i < whole; ++i)
        std::memcpy(target + 8 * i, by_byte_[source[i]].data(), 8 * sizeof(uint32_t));
    if (uint32_t rest = cx % 8)
        std::memcpy(target + 8 * whole, by_byte_[source[whole]].data(), rest * sizeof(uint32_t));
}

void RowConverter::convert_4(const BYTE* source, uint32_t* target, uint32_t cx) const
{
    uint32_t whole = cx / 2;
    for (uint32_t i = 0; i < whole; ++i)
        std::memcpy(target + 2 * i, by_byte_[source[i]].data(), 2 * sizeof(uint32_t));
    if (cx % 2) target[cx - 1] = by_byte_[source[whole]][0];
}

void RowConverter::convert_8(const BYTE* source, uint32_t* target, uint32_t cx) const
{
    for (uint32_t i = 0; i < cx; ++i) target[i] = colours_[source[i]];
}

void RowConverter::convert_24(const BYTE* source, uint32_t* target, uint32_t cx)
{
    if (cx == 0) return;
    uint32_t i = 0;
#ifdef LX_SSSE3_ROWS
    if (has_ssse3()) i = convert_24_ssse3(source, target, cx);
#endif
    // Blue, green, red in memory read as one little-endian word give 0x??RRGGBB; the last pel of the
    // row is read bytewise so that nothing past its three bytes is touched.
    for (; i + 1 < cx; ++i) {
        uint32_t word;
        std::memcpy(&word, source + 3 * i, sizeof word);
        target[i] = word & 0x00ffffffu;
    }
    const BYTE* last = source + 3 * (cx - 1);
    target[cx - 1] = (uint32_t{last[2]} << 16) | (uint32_t{last[1]} << 8) | last[0];
}

}  // namespace lx::gpi
