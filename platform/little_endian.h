// Little-endian fields of the binary formats the platform reads (menu and dialog templates,
// pointer files). The caller has checked that the field lies inside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lx {

inline uint16_t le16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

inline uint32_t le32(std::span<const uint8_t> b, size_t at)
{
    return le16(b, at) | static_cast<uint32_t>(le16(b, at + 2)) << 16;
}

}  // namespace lx
