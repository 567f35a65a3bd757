/*
 * Packs RGBA pels into a PNG without compressing them. encode_png puts a filter byte before each
 * row, zlib_stored wraps the result in deflate blocks, and put_chunk frames each part with its
 * length and CRC. The two checksums differ in scope: crc32 covers a chunk, adler32 the data before
 * it was wrapped.
 */
#include "resources/rc/png.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace lxrc {
namespace {

void put_u32be(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The CRC covers the type and the data but not the length, so its start is noted after the length
// is written. The type array includes the literal's closing zero, which is left out.
void put_chunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data)
{
    put_u32be(out, static_cast<uint32_t>(data.size()));
    size_t crc_from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32be(out, crc32(std::span(out).subspan(crc_from)));
}

// A zlib stream whose deflate data is a run of stored blocks of at most 65535 bytes.
std::vector<uint8_t> zlib_stored(std::span<const uint8_t> data)
{
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // 70000 bytes give a block of 65535 and a last one of 4465. The loop runs once even for no
    // data, as the stream needs a final block.
    do {
        size_t n = std::min<size_t>(data.size() - pos, 0xFFFF);
        bool last = pos + n == data.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length again with its bits inverted, as a stored block requires.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), data.begin() + pos, data.begin() + pos + n);
        pos += n;
    } while (pos < data.size());
    put_u32be(z, adler32(data));
    return z;
}

}  // namespace

uint32_t crc32(std::span<const uint8_t> bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(std::span<const uint8_t> bytes)
{
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> encode_png(std::span<const uint8_t> rgba, uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || rgba.size() != size_t{width} * height * 4)
        throw std::invalid_argument("picture size does not match its pels");
    std::vector<uint8_t> raw;
    // One filter byte and four bytes per pel: a row of 2 pels takes 9 bytes.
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
    put_chunk(png, "IDAT", zlib_stored(raw));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace lxrc
