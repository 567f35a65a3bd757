// One directory search: the listing it was started on, its pattern and attributes, and how far
// it has come.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos/directory_listing.h"
#include "platform/dos/host_status.h"
#include "platform/os2.h"

namespace lx::dos {

class Search {
public:
    // The directory is open while the search starts, and closed before this returns: no search
    // holds its directory open between calls.
    static Search start(std::string host_dir, bool at_root, std::shared_ptr<const DirectoryListing> listing,
                        std::string_view pattern, USHORT attributes);

    // Fills the next matching entry; false when none is left.
    bool next(FILEFINDBUF& out);

private:
    Search(std::string host_dir, bool at_root, std::shared_ptr<const DirectoryListing> listing,
           std::string_view pattern, USHORT attributes, WriteRule writes);
    static constexpr size_t kDotEntries = 2;  // positions 0 and 1: "." and ".." outside the root
    bool matches(size_t position, std::string_view dos) const;
    // Takes the status of every matching entry that has none young enough, on workers, each by its
    // name in the directory open as `dirfd`.
    void refresh_statuses(int dirfd);
    void refresh(std::string_view host, int dirfd, int64_t now, EntryStatus& memo) const;
    // Looks `host` (terminated) up by its name in the directory open as `dirfd`, or by its full
    // path for -1.
    bool look_up(std::string_view host, int dirfd, FILESTATUS* status) const;

    std::string host_dir_;
    std::shared_ptr<const DirectoryListing> listing_;  // let go once every entry was delivered
    std::string pattern_;                              // folded
    const DirEntry* named_ = nullptr;                  // the entry a pattern without wildcards names
    bool literal_;
    USHORT attributes_;
    size_t position_;
    WriteRule writes_;
};

// Search handles: HDIR_SYSTEM, and those that HDIR_CREATE hands out.
class SearchTable {
public:
    // The handle a DosFindFirst call uses for *phdir; nullopt for one that names no search.
    std::optional<HDIR> handle_for(HDIR requested);
    void start(HDIR hdir, Search search);
    Search* find(HDIR hdir);
    bool close(HDIR hdir);

private:
    std::map<HDIR, Search> searches_;
};

}  // namespace lx::dos
