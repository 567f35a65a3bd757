#include "platform/gpi/pel_buffer.h"

#include <sys/mman.h>

#include <utility>

#include "platform/parallel.h"
#include "platform/release_at_wait.h"

namespace lx::gpi {

PelBuffer::~PelBuffer()
{
    release();
}

PelBuffer::PelBuffer(PelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0))
{
}

PelBuffer& PelBuffer::operator=(PelBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

PelBuffer PelBuffer::allocate(size_t bytes)
{
    PelBuffer buffer;
    if (bytes == 0 || bytes > SIZE_MAX / 2) return buffer;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return buffer;
    madvise(p, bytes, MADV_NOHUGEPAGE);
    buffer.data_ = static_cast<uint8_t*>(p);
    buffer.bytes_ = bytes;
    return buffer;
}

void PelBuffer::release()
{
    // Back to the host at the next wait for input: the picture that replaces this one is on screen
    // first. Until then no bitmap made meanwhile can be given these pages.
    if (data_) lx::unmap_at_wait(data_, lx::whole_pages(bytes_));
    data_ = nullptr;
    bytes_ = 0;
}

}  // namespace lx::gpi
