/*
 * Turns a block of RGBA pels into a complete PNG file in memory. The encoder puts a filter byte
 * before each row, deflates the result through zlib and wraps it in chunks, each closed by a
 * checksum. Wrong sizes and failed compression are reported by exceptions.
 */
#include "resources/rc/png.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace lxrc {
namespace {

void put_u32be(std::vector<uint8_t>& out, uint32_t v)
{
    // Highest byte first, as PNG requires: 32 is written as 0, 0, 0, 32.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data)
{
    put_u32be(out, static_cast<uint32_t>(data.size()));
    // The checksum starts here, after the length, and so covers the type and the data.
    size_t crc_from = out.size();
    // Four characters only: the literal's terminating zero is not part of the chunk.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32be(out, crc32(std::span(out).subspan(crc_from)));
}

// The zlib stream of `data`, deflated as tightly as zlib can.
std::vector<uint8_t> zlib_deflated(std::span<const uint8_t> data)
{
    // The worst-case size; compress2 replaces it with the real one, to which the buffer is then
    // cut.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> z(size);
    if (compress2(z.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot deflate the picture");
    z.resize(size);
    return z;
}

}  // namespace

uint32_t crc32(std::span<const uint8_t> bytes)
{
    return static_cast<uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<uint8_t> encode_png(std::span<const uint8_t> rgba, uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || rgba.size() != size_t{width} * height * 4)
        throw std::invalid_argument("picture size does not match its pels");
    std::vector<uint8_t> raw;
    // A 2 by 2 picture takes 2 * (1 + 8) = 18 bytes.
    raw.reserve(height * (1 + size_t{width} * 4));
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        auto row = rgba.subspan(size_t{y} * width * 4, size_t{width} * 4);
        raw.insert(raw.end(), row.begin(), row.end());
    }

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_u32be(header, width);
    put_u32be(header, height);
    for (uint8_t b : {8, 6, 0, 0, 0}) header.push_back(b);  // 8 bits, RGBA, deflate, no filter, no interlace
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", zlib_deflated(raw));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace lxrc
