// Little-endian fields written into the files and resources that tests make; platform/little_endian.h
// reads them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lx::test {

// Over bytes already there.
inline void put_u16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    put_u16(b, at, v & 0xffff);
    put_u16(b, at + 2, v >> 16);
}

// At the end.
inline void append_u16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void append_u32(std::vector<uint8_t>& b, uint32_t v)
{
    append_u16(b, v & 0xffff);
    append_u16(b, v >> 16);
}

}  // namespace lx::test
