// Huge blocks: one contiguous host mapping each, reached through consecutive 16-bit selectors,
// one per 65,536-byte segment, `kShift` apart.
#pragma once

#include <cstddef>
#include <map>
#include <optional>

#include "platform/os2.h"

namespace lx::dos {

// An anonymous private mapping; big ones are aligned for transparent huge pages.
class Mapping {
public:
    static std::optional<Mapping> create(size_t bytes);
    Mapping(Mapping&& other) noexcept;
    Mapping& operator=(Mapping&& other) noexcept;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping();
    std::byte* data() const { return data_; }
    size_t capacity() const { return capacity_; }

private:
    Mapping(std::byte* data, size_t capacity) : data_(data), capacity_(capacity) {}
    std::byte* data_ = nullptr;
    size_t capacity_ = 0;
};

class HugeMemory {
public:
    // Step 2, not 1: a caller that forgets the shift lands on a selector that names nothing.
    // 16,384 segments of a 1 GiB block then span 32,768 selector values, which fit.
    static constexpr USHORT kShift = 1;
    static constexpr size_t kSegment = 65536;
    static constexpr size_t kMaxBytes = size_t{1} << 30;
    // Freed mappings of at least this size are kept for the next block, already faulted in.
    static constexpr size_t kKeepFreed = size_t{2} << 20;

    // 0 or an error code; `*sel` the first selector.
    USHORT allocate(size_t bytes, SEL* sel);
    USHORT free(SEL sel);
    void* address(SEL sel, USHORT offset) const;

private:
    struct Block {
        std::optional<Mapping> memory;  // none for a block of 0 bytes
        size_t bytes;
        size_t segments;
    };
    std::optional<SEL> free_selectors(size_t segments) const;

    std::map<SEL, Block> blocks_;  // by first selector
    std::optional<Mapping> spare_;
};

}  // namespace lx::dos
