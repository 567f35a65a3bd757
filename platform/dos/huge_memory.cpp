#include "platform/dos/huge_memory.h"

#include <sys/mman.h>

#include <cstdint>

#include "platform/parallel.h"
#include "platform/release_at_wait.h"

namespace lx::dos {
namespace {

// The address of a block of 0 bytes: valid to form, never to read.
std::byte g_empty_block;

// A freed block goes back to the host at the next wait for input, after the load that freed it has
// shown its picture.
void unmap(std::byte* data, size_t capacity)
{
    if (data) lx::unmap_at_wait(data, capacity);
}

}  // namespace

std::optional<Mapping> Mapping::create(size_t bytes)
{
    size_t capacity = lx::whole_pages(bytes);
    void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return std::nullopt;
    madvise(p, capacity, MADV_NOHUGEPAGE);
    return Mapping(static_cast<std::byte*>(p), capacity);
}

Mapping::Mapping(Mapping&& other) noexcept : data_(other.data_), capacity_(other.capacity_)
{
    other.data_ = nullptr;
    other.capacity_ = 0;
}

Mapping& Mapping::operator=(Mapping&& other) noexcept
{
    if (this != &other) {
        unmap(data_, capacity_);
        data_ = other.data_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.capacity_ = 0;
    }
    return *this;
}

Mapping::~Mapping()
{
    unmap(data_, capacity_);
}

std::optional<SEL> HugeMemory::free_selectors(size_t segments) const
{
    const size_t step = size_t{1} << kShift;
    size_t candidate = step;  // selector 0 is never valid
    // Blocks come in selector order, so the first gap wide enough is taken. With a block of 3
    // segments at selector 2, the candidate moves to 2 + 3 * 2 = 8.
    for (const auto& [first, block] : blocks_) {
        if (candidate + segments * step <= first) break;
        candidate = first + block.segments * step;
    }
    if (candidate + (segments - 1) * step > 0xFFFF) return std::nullopt;
    return static_cast<SEL>(candidate);
}

USHORT HugeMemory::allocate(size_t bytes, SEL* sel)
{
    if (bytes > kMaxBytes) return ERROR_NOT_ENOUGH_MEMORY;
    // Rounds up: 70,000 bytes take 2 segments. A block of 0 bytes still takes one, so that it has
    // a selector, but gets no mapping, since mmap refuses a length of 0.
    size_t segments = bytes == 0 ? 1 : (bytes + kSegment - 1) / kSegment;
    std::optional<SEL> first = free_selectors(segments);
    if (!first) return ERROR_NOT_ENOUGH_MEMORY;

    std::optional<Mapping> memory;
    if (bytes > 0) {
        memory = Mapping::create(bytes);
        if (!memory) return ERROR_NOT_ENOUGH_MEMORY;
        if (bytes >= lx::kPagesOnWorkersBytes) lx::fault_in(memory->data(), memory->capacity());
    }
    blocks_.emplace(*first, Block{std::move(memory), bytes, segments});
    *sel = *first;
    return NO_ERROR;
}

USHORT HugeMemory::free(SEL sel)
{
    auto it = blocks_.find(sel);
    if (it == blocks_.end()) return ERROR_INVALID_HANDLE;
    blocks_.erase(it);  // its selectors at once, its memory at the next wait for input
    return NO_ERROR;
}

void* HugeMemory::address(SEL sel, USHORT offset) const
{
    // upper_bound gives the first block that starts after sel, so the one before it is the only
    // block that can contain sel.
    auto it = blocks_.upper_bound(sel);
    if (it == blocks_.begin()) return nullptr;
    --it;
    const auto& [first, block] = *it;
    size_t distance = sel - first;
    if (distance % (size_t{1} << kShift) != 0) return nullptr;
    size_t segment = distance >> kShift;
    if (segment >= block.segments) return nullptr;
    // For a block that starts at selector 2, selector 4 with offset 10 is segment 1, byte 65,546.
    size_t at = segment * kSegment + offset;
    if (at > block.bytes) return nullptr;  // one past the end may be formed, as in C
    return block.memory ? static_cast<void*>(block.memory->data() + at) : &g_empty_block;
}

}  // namespace lx::dos
