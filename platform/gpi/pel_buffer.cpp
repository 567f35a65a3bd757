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
    : pels_(std::exchange(other.pels_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      bytes_(std::exchange(other.bytes_, 0))
{
}

PelBuffer& PelBuffer::operator=(PelBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        pels_ = std::exchange(other.pels_, nullptr);
        count_ = std::exchange(other.count_, 0);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

PelBuffer PelBuffer::allocate(size_t pels)
{
    PelBuffer buffer;
    if (pels == 0 || pels > SIZE_MAX / sizeof(uint32_t)) return buffer;
    size_t bytes = pels * sizeof(uint32_t);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return buffer;
    madvise(p, bytes, MADV_NOHUGEPAGE);
    buffer.pels_ = static_cast<uint32_t*>(p);
    buffer.count_ = pels;
    buffer.bytes_ = bytes;
    return buffer;
}

void PelBuffer::release()
{
    // Back to the host at the next wait for input: the picture that replaces this one is on screen
    // first. Until then no bitmap made meanwhile can be given these pages.
    if (pels_) lx::unmap_at_wait(pels_, lx::whole_pages(bytes_));
    pels_ = nullptr;
    count_ = 0;
    bytes_ = 0;
}

}  // namespace lx::gpi
