// Rows of the 1.x bitmap layout (one plane; 1, 4, 8 or 24 bits per pel; leftmost pel in the most
// significant bits; rows padded to 4 bytes) turned into a bitmap's packed pels (packed_pels.h):
// 24-bit rows are copied as they are, the others go through lookup tables.
#pragma once

#include <array>
#include <cstdint>

#include "platform/os2.h"

namespace lx::gpi {

// The formats the conversion reads.
bool is_convertible_format(uint32_t planes, uint32_t bit_count);
// Bytes of one padded source row; 0 for a format the conversion does not read.
uint64_t source_row_bytes(uint32_t cx, uint32_t bit_count);
// Colour table entries behind the info header: 2^n for 1, 4 and 8 bits, none for 24.
uint32_t colour_table_entries(uint32_t bit_count);

class RowConverter {
public:
    // `info` must be of a convertible format with its whole colour table readable.
    explicit RowConverter(const BITMAPINFO& info);
    // Converts the first `cx` pels of `source` into the packed row `target`; nothing past the
    // row's 3 * cx bytes is read or written.
    void convert(const BYTE* source, uint8_t* target, uint32_t cx) const;

private:
    void convert_1(const BYTE* source, uint8_t* target, uint32_t cx) const;
    void convert_4(const BYTE* source, uint8_t* target, uint32_t cx) const;
    void convert_8(const BYTE* source, uint8_t* target, uint32_t cx) const;

    uint32_t bit_count_;
    std::array<uint32_t, 256> colours_{};                 // colour table entry -> device pel
    std::array<std::array<uint32_t, 8>, 256> by_byte_{};  // 1 and 4 bits: a byte's 8 or 2 pels
};

}  // namespace lx::gpi
