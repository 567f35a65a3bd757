// The files of the load cases: OS/2 1.x bitmaps of 8192 x 8192 pels with varied content, and the
// device pel that each pel of a file must become.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace lx::bench {

constexpr uint16_t kLoadSide = 8192;

struct LoadFile {
    const char* name;  // e.g. "load-24bpp-8192"
    const char* file;  // its 8.3 name
    uint16_t bits;
};

inline constexpr LoadFile kLoadFiles[] = {
    {"load-24bpp-8192", "L24.BMP", 24},
    {"load-8bpp-8192", "L8.BMP", 8},
    {"load-1bpp-8192", "L1.BMP", 1},
};

inline size_t load_row_bytes(uint16_t bits)
{
    return (size_t(kLoadSide) * bits + 31) / 32 * 4;
}

inline void write_load_file(const LoadFile& f, const std::string& path)
{
    size_t row_bytes = load_row_bytes(f.bits);
    uint32_t colours = f.bits == 24 ? 0 : 1u << f.bits;
    std::vector<uint8_t> header(26 + 3 * colours, 0);
    uint32_t off = uint32_t(header.size());
    uint32_t size = uint32_t(off + row_bytes * kLoadSide);
    header[0] = 'B', header[1] = 'M';
    std::memcpy(&header[2], &size, 4);
    std::memcpy(&header[10], &off, 4);
    header[14] = 12;
    std::memcpy(&header[18], &kLoadSide, 2);
    std::memcpy(&header[20], &kLoadSide, 2);
    header[22] = 1;
    std::memcpy(&header[24], &f.bits, 2);
    for (uint32_t i = 0; i < colours; ++i) {
        header[26 + 3 * i] = uint8_t(i * 7);
        header[27 + 3 * i] = uint8_t(255 - i);
        header[28 + 3 * i] = uint8_t(i * 131);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    std::vector<uint8_t> row(row_bytes);
    uint32_t seed = 12345;
    for (int y = 0; y < kLoadSide; ++y) {
        for (auto& b : row) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
    }
}

// The file's pels as the device shows them (0x00RRGGBB), read from its bytes.
class ExpectedPels {
public:
    explicit ExpectedPels(std::vector<uint8_t> file) : file_(std::move(file))
    {
        std::memcpy(&offset_, &file_[10], 4);
        std::memcpy(&bits_, &file_[24], 2);
        row_bytes_ = load_row_bytes(bits_);
    }
    uint16_t bits() const { return bits_; }
    // Pel x of row y, rows counted from the bottom as the file stores them.
    uint32_t at(uint32_t x, uint32_t y) const
    {
        const uint8_t* row = &file_[offset_ + size_t(y) * row_bytes_];
        uint32_t index;
        switch (bits_) {
            case 24:
                return (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
            case 8:
                index = row[x];
                break;
            default:
                index = (row[x / 8] >> (7 - x % 8)) & 1;
                break;
        }
        const uint8_t* rgb = &file_[26 + 3 * index];
        return (uint32_t(rgb[2]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[0];
    }

private:
    std::vector<uint8_t> file_;
    uint32_t offset_ = 0;
    uint16_t bits_ = 0;
    size_t row_bytes_ = 0;
};

}  // namespace lx::bench
