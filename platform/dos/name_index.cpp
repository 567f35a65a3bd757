/*
 * Hash table with linear probing over a power-of-two array of entry numbers. put grows it through
 * reserve when needed, and slot_of serves insertion, lookup and rehashing alike, asking the owner
 * for names to confirm a match.
 */
#include "platform/dos/name_index.h"

#include <functional>
#include <utility>

namespace lx::dos {

void NameIndex::reserve(size_t entries)
{
    // Ten entries fit 16 slots (30 <= 32); eleven need 32.
    size_t size = 16;
    while (2 * size < 3 * entries) size *= 2;
    if (size <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    for (const Slot& s : old) {
        if (s.entry == 0) continue;
        std::string_view name = name_of_(owner_, s.entry - 1);
        slots_[slot_of(name, std::hash<std::string_view>{}(name))] = s;
    }
}

size_t NameIndex::slot_of(std::string_view name, size_t hash) const
{
    size_t mask = slots_.size() - 1;
    auto high = static_cast<uint32_t>(hash >> 32);
    // Ends only because the load limit always leaves a free slot.
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& s = slots_[at];
        if (s.entry == 0) return at;
        if (s.hash == high && name_of_(owner_, s.entry - 1) == name) return at;
    }
}

uint32_t NameIndex::put(std::string_view name, uint32_t entry)
{
    // Also allocates the first slots, which slot_of needs for its mask.
    if (3 * (count_ + 1) > 2 * slots_.size()) reserve(count_ + 1);  // twice the slots
    size_t hash = std::hash<std::string_view>{}(name);
    Slot& s = slots_[slot_of(name, hash)];
    if (s.entry != 0) return s.entry - 1;
    s = Slot{entry + 1, static_cast<uint32_t>(hash >> 32)};
    ++count_;
    return entry;
}

uint32_t NameIndex::find(std::string_view name) const
{
    if (slots_.empty()) return kNone;
    const Slot& s = slots_[slot_of(name, std::hash<std::string_view>{}(name))];
    return s.entry != 0 ? s.entry - 1 : kNone;
}

}  // namespace lx::dos
