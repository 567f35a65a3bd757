// The files of the load cases: OS/2 1.x bitmaps with varied content, and the device pel that each pel
// of a file must become.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace lx::bench {

struct LoadFile {
    const char* name;  // e.g. "load-24bpp-8192"
    const char* file;  // its 8.3 name
    uint16_t bits;
    uint16_t side;  // the picture is side x side pels
    bool growth;    // a case of how the cost grows with the size: first loads only, fewer peers
};

inline constexpr LoadFile kLoadFiles[] = {
    {"load-24bpp-2048", "L24S2K.BMP", 24, 2048, true}, {"load-24bpp-4096", "L24S4K.BMP", 24, 4096, true},
    {"load-24bpp-8192", "L24.BMP", 24, 8192, false},   {"load-24bpp-16384", "L24S16K.BMP", 24, 16384, true},
    {"load-8bpp-8192", "L8.BMP", 8, 8192, false},      {"load-1bpp-8192", "L1.BMP", 1, 8192, false},
};

inline size_t load_row_bytes(uint16_t bits, uint16_t side)
{
    return (size_t(side) * bits + 31) / 32 * 4;
}

inline uint32_t load_colours(uint16_t bits)
{
    return bits == 24 ? 0 : 1u << bits;
}

inline uint64_t load_file_bytes(const LoadFile& f)
{
    return 26 + 3 * load_colours(f.bits) + uint64_t(load_row_bytes(f.bits, f.side)) * f.side;
}

inline void write_load_file(const LoadFile& f, const std::string& path)
{
    size_t row_bytes = load_row_bytes(f.bits, f.side);
    uint32_t colours = load_colours(f.bits);
    std::vector<uint8_t> header(26 + 3 * colours, 0);
    uint32_t off = uint32_t(header.size());
    uint32_t size = uint32_t(load_file_bytes(f));
    header[0] = 'B', header[1] = 'M';
    std::memcpy(&header[2], &size, 4);
    std::memcpy(&header[10], &off, 4);
    header[14] = 12;
    std::memcpy(&header[18], &f.side, 2);
    std::memcpy(&header[20], &f.side, 2);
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
    for (int y = 0; y < f.side; ++y) {
        for (auto& b : row) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
    }
}

// The file's pels as the device shows them (0x00RRGGBB), read from the file one row at a time, so
// that checking a load holds no copy of the file.
class ExpectedPels {
public:
    explicit ExpectedPels(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        uint8_t header[26 + 3 * 256] = {};
        ok_ = fd_ >= 0 && pread(fd_, header, sizeof header, 0) >= 26;
        std::memcpy(&offset_, &header[10], 4);
        std::memcpy(&side_, &header[18], 2);
        std::memcpy(&bits_, &header[24], 2);
        for (uint32_t i = 0; i < load_colours(bits_) && i < 256; ++i) {
            const uint8_t* rgb = &header[26 + 3 * i];
            colours_[i] = (uint32_t(rgb[2]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[0];
        }
        row_.resize(load_row_bytes(bits_, side_));
    }
    ~ExpectedPels()
    {
        if (fd_ >= 0) close(fd_);
    }
    ExpectedPels(const ExpectedPels&) = delete;
    ExpectedPels& operator=(const ExpectedPels&) = delete;

    bool ok() const { return ok_; }
    uint16_t side() const { return side_; }
    // Row y, counted from the bottom as the file stores it, becomes the current row.
    bool read_row(uint32_t y)
    {
        off_t at = off_t(offset_) + off_t(y) * off_t(row_.size());
        return pread(fd_, row_.data(), row_.size(), at) == ssize_t(row_.size());
    }
    // Pel x of the current row.
    uint32_t at(uint32_t x) const
    {
        const uint8_t* row = row_.data();
        switch (bits_) {
            case 24:
                return (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
            case 8:
                return colours_[row[x]];
            default:
                return colours_[(row[x / 8] >> (7 - x % 8)) & 1];
        }
    }

private:
    int fd_;
    bool ok_ = false;
    uint32_t offset_ = 0;
    uint16_t side_ = 0, bits_ = 0;
    uint32_t colours_[256] = {};
    std::vector<uint8_t> row_;
};

}  // namespace lx::bench
