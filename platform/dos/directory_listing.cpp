#include "platform/dos/directory_listing.h"

#include <algorithm>

#include "platform/cp850.h"
#include "platform/dos/names.h"

namespace lx::dos {
namespace {

// The host name in code page 850, folded; empty when the code page cannot write it.
std::string folded_host_name(std::string_view host)
{
    // ASCII is the same in both: most names need no decoding.
    if (std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return fold(host);
    bool complete = false;
    std::string cp850 = utf8_to_cp850(host, &complete);
    return complete ? fold(cp850) : std::string();
}

}  // namespace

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
    if (2 * (count_ + 1) > slots_.size()) reserve(2 * (count_ + 1));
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

std::string dos_name_alone(std::string_view host_name)
{
    std::string folded = folded_host_name(host_name);
    return !folded.empty() && is_valid_83(folded) ? folded : make_alias(host_name, 0);
}

namespace {

std::string_view dos_of(const void* listing, uint32_t i)
{
    return static_cast<const DirectoryListing*>(listing)->entries()[i].dos;
}
std::string_view host_of(const void* listing, uint32_t i)
{
    return static_cast<const DirectoryListing*>(listing)->entries()[i].host;
}

}  // namespace

std::string_view DirectoryListing::folded_of(const void* listing, uint32_t i)
{
    return static_cast<const DirectoryListing*>(listing)->folded_[i];
}

DirectoryListing::DirectoryListing(std::vector<HostEntry> host_entries)
    : by_dos_(this, dos_of), by_host_(this, host_of), by_host_folded_(this, folded_of)
{
    std::sort(host_entries.begin(), host_entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
    size_t n = host_entries.size();
    entries_.reserve(n);
    folded_.reserve(n);
    for (HostEntry& e : host_entries) {
        folded_.push_back(folded_host_name(e.name));
        entries_.push_back(DirEntry{std::move(e.name), {}, e.type});
    }

    // A folded name that two entries share is no entry's 8.3 name.
    std::vector<bool> shared(n, false);
    by_host_folded_.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (folded_[i].empty()) continue;
        uint32_t first = by_host_folded_.put(folded_[i], i);
        if (first != i) shared[first] = shared[i] = true;
    }

    // Valid 8.3 names unique without regard to case keep themselves; every other name gets an
    // alias that none of those and no earlier alias has.
    by_dos_.reserve(n);
    std::vector<uint32_t> needs_alias;
    for (uint32_t i = 0; i < n; ++i) {
        if (!folded_[i].empty() && !shared[i] && is_valid_83(folded_[i])) {
            entries_[i].dos = folded_[i];
            by_dos_.put(entries_[i].dos, i);
        } else {
            needs_alias.push_back(i);
        }
    }
    for (uint32_t i : needs_alias) {
        DirEntry& e = entries_[i];
        AliasMaker maker(e.host);
        for (unsigned salt = 0;; ++salt) {
            e.dos = maker.alias(salt);
            if (by_dos_.put(e.dos, i) == i) break;
        }
    }

    by_host_.reserve(n);
    for (uint32_t i = 0; i < n; ++i) by_host_.put(entries_[i].host, i);
}

const DirEntry* DirectoryListing::find(std::string_view name) const
{
    std::string key = fold(name);
    uint32_t i = by_dos_.find(key);
    if (i == NameIndex::kNone) i = by_host_.find(name);
    if (i == NameIndex::kNone) i = by_host_folded_.find(key);
    if (i == NameIndex::kNone) {
        // A query in UTF-8 that differs from the host name in case (an upper-cased argument).
        bool complete = false;
        key = fold(utf8_to_cp850(name, &complete));
        if (complete) i = by_host_folded_.find(key);
    }
    return i != NameIndex::kNone ? &entries_[i] : nullptr;
}

}  // namespace lx::dos
