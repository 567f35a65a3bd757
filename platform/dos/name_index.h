// An index of entries by a name, open addressing in one array: built from a large directory
// without an allocation per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lx::dos {

// The names live with the owner; the index keeps entry numbers and asks the owner for a name.
// The first entry put under a name keeps it.
class NameIndex {
public:
    using NameOf = std::string_view (*)(const void* owner, uint32_t entry);
    NameIndex(const void* owner, NameOf name_of) : owner_(owner), name_of_(name_of) {}
    // Room for this many entries without growing.
    void reserve(size_t entries);
    // Puts `entry` under `name` unless another entry has it; returns the entry that has it.
    uint32_t put(std::string_view name, uint32_t entry);
    // The entry under `name`, or kNone.
    uint32_t find(std::string_view name) const;
    size_t size() const { return count_; }
    static constexpr uint32_t kNone = UINT32_MAX;

private:
    struct Slot {
        uint32_t entry = 0;  // entry + 1, 0 for a free slot
        uint32_t hash = 0;   // the high bits of its name's hash, compared first
    };
    size_t slot_of(std::string_view name, size_t hash) const;
    const void* owner_;
    NameOf name_of_;
    std::vector<Slot> slots_;  // at most two thirds of them taken
    size_t count_ = 0;
};

}  // namespace lx::dos
