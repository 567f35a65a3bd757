// The names of one host directory as the file-system services show them, with the lookups
// that accept an entry's 8.3 name or alias and its host name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The name a host entry gets when its directory cannot be read: alone, it collides with nothing.
std::string dos_name_alone(std::string_view host_name);

// A host name that code page 850 can write and that is a valid 8.3 name, unique in the directory
// without regard to case, is shown upper-cased. Every other name gets an alias: the valid names
// are reserved first, then the others, in the order of their host names, take the first salt
// whose alias is free. So the names depend only on the set of names in the directory.
class DirectoryListing {
public:
    explicit DirectoryListing(std::vector<HostEntry> host_entries);

    // Sorted by host name, so the order depends only on the names.
    const std::vector<DirEntry>& entries() const { return entries_; }
    // `name` in code page 850 or in host bytes; the 8.3 name or alias wins over a host name,
    // an exact host name over one that differs in case.
    const DirEntry* find(std::string_view name) const;
    const DirEntry* find_host(const std::string& host_name) const
    {
        auto it = by_host_.find(host_name);
        return it != by_host_.end() ? &entries_[it->second] : nullptr;
    }

    // The status memo of entries()[i], which searches refresh when it is older than they accept.
    EntryStatus& status_memo(size_t i) const
    {
        if (statuses_.size() != entries_.size()) statuses_.resize(entries_.size());
        return statuses_[i];
    }

private:
    std::vector<DirEntry> entries_;
    mutable std::vector<EntryStatus> statuses_;
    std::unordered_map<std::string, size_t> by_dos_;          // folded
    std::unordered_map<std::string, size_t> by_host_;         // exact bytes
    std::unordered_map<std::string, size_t> by_host_folded_;  // code page 850, folded; first in order
};

}  // namespace lx::dos
