// The names of one host directory as the file-system services show them, with the lookups
// that accept an entry's 8.3 name or alias and its host name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/bound_names.h"
#include "platform/dos/name_index.h"
#include "platform/os2.h"

namespace lx::dos {

// An 8.3 name or an alias, at most 12 characters, held in place.
class DosName {
public:
    static constexpr size_t kLongest = 12;
    DosName& operator=(std::string_view name)  // longer names are cut: no 8.3 name or alias is
    {
        size_ = static_cast<unsigned char>(std::min(name.size(), kLongest));
        name.copy(text_, size_);
        return *this;
    }
    operator std::string_view() const { return view(); }
    std::string_view view() const { return std::string_view(text_, size_); }
    friend bool operator==(const DosName& a, std::string_view b) { return a.view() == b; }

private:
    char text_[kLongest];
    unsigned char size_ = 0;
};

struct DirEntry {
    std::string_view host;  // the host's own name, in the listing's text: a terminator follows it
    DosName dos;            // the 8.3 name, upper-cased, or the alias
    unsigned char type;     // d_type from the directory read (DT_UNKNOWN when not known)
};

// What a search last learned of an entry, and when (CLOCK_MONOTONIC_COARSE, ns).
struct EntryStatus {
    int64_t taken_ns = 0;
    FILESTATUS status{};
    bool known = false;
    bool listed = false;  // it exists and is a directory or a regular file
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
// whose alias is free. So the names depend only on the set of names in the directory, unless
// the directory has handed out names before (`names`): those are reserved ahead of everything,
// each for its own host name, whether or not that entry is still there.
class DirectoryListing {
public:
    // `complete` is false for a read that failed part way: the entries are those read before.
    explicit DirectoryListing(std::vector<HostEntry> host_entries, std::shared_ptr<DirectoryNames> names = {},
                              bool complete = true);
    DirectoryListing(const DirectoryListing&) = delete;  // the indexes point back at their listing
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Sorted by host name, so the order depends only on the names.
    const std::vector<DirEntry>& entries() const { return entries_; }
    bool complete() const { return complete_; }
    // `name` in code page 850 or in host bytes; the 8.3 name or alias wins over a host name,
    // an exact host name over one that differs in case. A name handed out for an entry that is
    // gone finds nothing.
    const DirEntry* find(std::string_view name) const;
    const DirEntry* find_host(std::string_view host_name) const
    {
        uint32_t i = by_host_.find(host_name);
        return i != NameIndex::kNone ? &entries_[i] : nullptr;
    }
    uint32_t index_of_host(std::string_view host_name) const { return by_host_.find(host_name); }
    uint32_t index_of_name(std::string_view folded) const { return by_dos_.find(folded); }

    // The entry's name is shown to the program: it keeps it for as long as the entry exists.
    void hand_out(const DirEntry& e) const { hand_out(static_cast<uint32_t>(&e - entries_.data())); }
    void hand_out(uint32_t i) const
    {
        if (!handed_out(i)) names_->hand_out(*this, i);
    }
    bool handed_out(uint32_t i) const { return i < marks_.size() && marks_[i]; }
    bool any_handed_out() const { return !marks_.empty(); }
    const DirectoryNames& names() const { return *names_; }

    // The status memo of entries()[i], which searches refresh when it is older than they accept.
    EntryStatus& status_memo(size_t i) const
    {
        if (statuses_.size() != entries_.size()) statuses_.resize(entries_.size());
        return statuses_[i];
    }

private:
    friend class DirectoryNames;
    void mark(uint32_t i) const
    {
        if (marks_.empty()) marks_.resize(entries_.size());
        marks_[i] = true;
    }
    // Names handed out before, each on its own host name's entry when it is here.
    std::vector<bool> reserve_handed_out();
    void name_the_rest(const std::vector<bool>& named);
    static std::string_view folded_of(const void* listing, uint32_t i);

    // Each host name in code page 850, folded (empty when the code page cannot write it), one after
    // the other with a terminator each: entry i's from folded_at_[i] to folded_at_[i + 1] - 1.
    std::string_view folded(uint32_t i) const
    {
        return std::string_view(folded_text_).substr(folded_at_[i], folded_at_[i + 1] - folded_at_[i] - 1);
    }

    std::vector<DirEntry> entries_;
    std::string host_text_;  // the host names, each with a terminator
    std::string folded_text_;
    std::vector<size_t> folded_at_;
    mutable std::vector<EntryStatus> statuses_;
    mutable std::vector<bool> marks_;  // entries whose names are handed out; empty while none is
    std::shared_ptr<DirectoryNames> names_;
    bool complete_;
    NameIndex by_dos_;          // folded
    NameIndex by_host_;         // exact bytes
    NameIndex by_host_folded_;  // first in order
};

}  // namespace lx::dos
