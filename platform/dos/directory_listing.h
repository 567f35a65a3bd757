// The names of one host directory as the file-system services show them, with the lookups
// that accept an entry's 8.3 name or alias and its host name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os2.h"

namespace lx::dos {

struct DirEntry {
    std::string host;    // the host's own name
    std::string dos;     // the 8.3 name, upper-cased, or the alias
    unsigned char type;  // d_type from the directory read (DT_UNKNOWN when not known)
};

// What a search last learned of an entry, and when (CLOCK_MONOTONIC_COARSE, ns).
struct EntryStatus {
    bool known = false;
    int64_t taken_ns = 0;
    bool listed = false;  // it exists and is a directory or a regular file
    FILESTATUS status{};
};

struct HostEntry {
    std::string name;
    unsigned char type;
};

// An index of entries by a name, open addressing in one array: built from a large directory
// without an allocation per entry. The first entry put under a name keeps it.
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
    static constexpr uint32_t kNone = UINT32_MAX;

private:
    size_t slot_of(std::string_view name, size_t hash) const;
    const void* owner_;
    NameOf name_of_;
    std::vector<uint32_t> slots_;   // entry + 1, 0 for a free slot
    std::vector<uint32_t> hashes_;  // the high bits of each slot's name hash, compared first
    size_t count_ = 0;
};

// The name a host entry gets when its directory cannot be read: alone, it collides with nothing.
std::string dos_name_alone(std::string_view host_name);

// A host name that code page 850 can write and that is a valid 8.3 name, unique in the directory
// without regard to case, is shown upper-cased. Every other name gets an alias: the valid names
// are reserved first, then the others, in the order of their host names, take the first salt
// whose alias is free. So the names depend only on the set of names in the directory.
class DirectoryListing {
public:
    explicit DirectoryListing(std::vector<HostEntry> host_entries);
    DirectoryListing(const DirectoryListing&) = delete;  // the indexes point back at their listing
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Sorted by host name, so the order depends only on the names.
    const std::vector<DirEntry>& entries() const { return entries_; }
    // `name` in code page 850 or in host bytes; the 8.3 name or alias wins over a host name,
    // an exact host name over one that differs in case.
    const DirEntry* find(std::string_view name) const;
    const DirEntry* find_host(const std::string& host_name) const
    {
        uint32_t i = by_host_.find(host_name);
        return i != NameIndex::kNone ? &entries_[i] : nullptr;
    }

    // The status memo of entries()[i], which searches refresh when it is older than they accept.
    EntryStatus& status_memo(size_t i) const
    {
        if (statuses_.size() != entries_.size()) statuses_.resize(entries_.size());
        return statuses_[i];
    }

private:
    static std::string_view folded_of(const void* listing, uint32_t i);
    std::vector<DirEntry> entries_;
    std::vector<std::string> folded_;  // each host name in code page 850, folded; empty if it cannot be
    mutable std::vector<EntryStatus> statuses_;
    NameIndex by_dos_;          // folded
    NameIndex by_host_;         // exact bytes
    NameIndex by_host_folded_;  // first in order
};

}  // namespace lx::dos
