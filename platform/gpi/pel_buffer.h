// Pel memory of device bitmaps (packed_pels.h): anonymous mappings of ordinary pages. Huge pages were
// measured to make the first touch of a fresh bitmap slower here, not faster: each is cleared whole, and on a
// virtual machine a fresh one is often a host fault too (on 2 CPUs, setting the rows of an 8192 x 8192
// bitmap took 150-195 ms with huge pages against 115-130). Pages are not faulted in here: setting
// the bits does that on worker threads, each band cleared just before it is written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lx::gpi {

class PelBuffer {
public:
    PelBuffer() = default;
    ~PelBuffer();
    PelBuffer(PelBuffer&& other) noexcept;
    PelBuffer& operator=(PelBuffer&& other) noexcept;
    PelBuffer(const PelBuffer&) = delete;
    PelBuffer& operator=(const PelBuffer&) = delete;

    // An empty buffer when the host refuses the memory; contents are zero.
    static PelBuffer allocate(size_t bytes);

    uint8_t* data() const { return data_; }
    size_t size() const { return bytes_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    void release();
    uint8_t* data_ = nullptr;
    size_t bytes_ = 0;
};

}  // namespace lx::gpi
