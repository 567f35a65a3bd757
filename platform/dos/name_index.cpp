#include "platform/dos/name_index.h"

#include <functional>
#include <utility>

namespace lx::dos {

void NameIndex::reserve(size_t entries)
{
    size_t size = 16;
    while (size < 2 * entries) size *= 2;
    if (size <= slots_.size()) return;
    std::vector<uint32_t> old = std::move(slots_);
    slots_.assign(size, 0);
    hashes_.assign(size, 0);
    for (uint32_t s : old) {
        if (s == 0) continue;
        std::string_view name = name_of_(owner_, s - 1);
        size_t hash = std::hash<std::string_view>{}(name);
        size_t at = slot_of(name, hash);
        slots_[at] = s;
        hashes_[at] = static_cast<uint32_t>(hash >> 32);
    }
}

size_t NameIndex::slot_of(std::string_view name, size_t hash) const
{
    size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        uint32_t s = slots_[at];
        if (s == 0) return at;
        if (hashes_[at] == static_cast<uint32_t>(hash >> 32) && name_of_(owner_, s - 1) == name) return at;
    }
}

uint32_t NameIndex::put(std::string_view name, uint32_t entry)
{
    if (2 * (count_ + 1) > slots_.size()) reserve(count_ + 1);  // twice the slots
    size_t hash = std::hash<std::string_view>{}(name);
    size_t at = slot_of(name, hash);
    if (slots_[at] != 0) return slots_[at] - 1;
    slots_[at] = entry + 1;
    hashes_[at] = static_cast<uint32_t>(hash >> 32);
    ++count_;
    return entry;
}

uint32_t NameIndex::find(std::string_view name) const
{
    if (slots_.empty()) return kNone;
    size_t at = slot_of(name, std::hash<std::string_view>{}(name));
    return slots_[at] != 0 ? slots_[at] - 1 : kNone;
}

}  // namespace lx::dos
