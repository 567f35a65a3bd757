// Huge blocks: one contiguous host mapping each, reached through consecutive 16-bit selectors,
// one per 65,536-byte segment, `kShift` apart. Large blocks are faulted in by worker threads when they
// are allocated (lx::kPagesOnWorkersBytes): first touch, not the copy into them, is what filling a
// fresh block costs.
#pragma once

#include <cstddef>
#include <map>
#include <optional>

#include "platform/os2.h"

namespace lx::dos {

// An anonymous private mapping of ordinary pages. Huge pages were measured to cost more than they
// save for a block that lives for one load: each fresh one is cleared whole, and on a virtual machine
// freed ones go back to the host, so the next is a host fault as well. Measured again on 2 CPUs, the
// first load of a fresh process: the 201 MB block of an 8192 x 8192 file faulted in in 130-180 ms
// with huge pages against 60-70 ms, though freeing it took 1 ms against 15-20.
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
};

}  // namespace lx::dos
