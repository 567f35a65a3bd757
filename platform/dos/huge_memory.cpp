#include "platform/dos/huge_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace lx::dos {
namespace {

constexpr size_t kPage = 4096;
constexpr size_t kHugePage = size_t{2} << 20;

// The address of a block of 0 bytes: valid to form, never to read.
std::byte g_empty_block;

}  // namespace

std::optional<Mapping> Mapping::create(size_t bytes)
{
    size_t capacity = (bytes + kPage - 1) / kPage * kPage;
    if (capacity < kHugePage) {
        void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return std::nullopt;
        return Mapping(static_cast<std::byte*>(p), capacity);
    }
    // Map a huge page more than needed and trim both ends, so the block starts on a huge page.
    capacity = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    size_t over = capacity + kHugePage;
    void* p = mmap(nullptr, over, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return std::nullopt;
    auto start = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
    if (aligned > start) munmap(p, aligned - start);
    size_t tail = start + over - (aligned + capacity);
    if (tail) munmap(reinterpret_cast<void*>(aligned + capacity), tail);
    madvise(reinterpret_cast<void*>(aligned), capacity, MADV_HUGEPAGE);
    return Mapping(reinterpret_cast<std::byte*>(aligned), capacity);
}

Mapping::Mapping(Mapping&& other) noexcept : data_(other.data_), capacity_(other.capacity_)
{
    other.data_ = nullptr;
    other.capacity_ = 0;
}

Mapping& Mapping::operator=(Mapping&& other) noexcept
{
    if (this != &other) {
        if (data_) munmap(data_, capacity_);
        data_ = other.data_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.capacity_ = 0;
    }
    return *this;
}

Mapping::~Mapping()
{
    if (data_) munmap(data_, capacity_);
}

std::optional<SEL> HugeMemory::free_selectors(size_t segments) const
{
    const size_t step = size_t{1} << kShift;
    size_t candidate = step;  // selector 0 is never valid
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
    size_t segments = bytes == 0 ? 1 : (bytes + kSegment - 1) / kSegment;
    std::optional<SEL> first = free_selectors(segments);
    if (!first) return ERROR_NOT_ENOUGH_MEMORY;

    std::optional<Mapping> memory;
    if (bytes > 0) {
        if (spare_ && spare_->capacity() >= bytes) {
            memory = std::move(spare_);
            spare_.reset();
        } else {
            memory = Mapping::create(bytes);
            if (!memory) {
                spare_.reset();  // give the kept mapping back and try once more
                memory = Mapping::create(bytes);
            }
            if (!memory) return ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    blocks_.emplace(*first, Block{std::move(memory), bytes, segments});
    *sel = *first;
    return NO_ERROR;
}

USHORT HugeMemory::free(SEL sel)
{
    auto it = blocks_.find(sel);
    if (it == blocks_.end()) return ERROR_INVALID_HANDLE;
    std::optional<Mapping> memory = std::move(it->second.memory);
    blocks_.erase(it);
    if (memory && memory->capacity() >= kKeepFreed) {
        // Keep the pages, but let the kernel take them back when it needs memory.
        madvise(memory->data(), memory->capacity(), MADV_FREE);
        spare_ = std::move(memory);
    }
    return NO_ERROR;
}

void* HugeMemory::address(SEL sel, USHORT offset) const
{
    auto it = blocks_.upper_bound(sel);
    if (it == blocks_.begin()) return nullptr;
    --it;
    const auto& [first, block] = *it;
    size_t distance = sel - first;
    if (distance % (size_t{1} << kShift) != 0) return nullptr;
    size_t segment = distance >> kShift;
    if (segment >= block.segments) return nullptr;
    size_t at = segment * kSegment + offset;
    if (at > block.bytes) return nullptr;  // one past the end may be formed, as in C
    return block.memory ? static_cast<void*>(block.memory->data() + at) : &g_empty_block;
}

}  // namespace lx::dos
