// One directory search: the listing it was started on, its pattern and attributes, and how far
// it has come.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos/directory_listing.h"
#include "platform/dos/file_table.h"
#include "platform/dos/host_status.h"
#include "platform/os2.h"

namespace lx::dos {

class Search {
public:
    Search(std::string host_dir, bool at_root, std::shared_ptr<const DirectoryListing> listing,
           std::string_view pattern, USHORT attributes);

    // Fills the next matching entry; false when none is left.
    bool next(FILEFINDBUF& out);

private:
    static constexpr size_t kDotEntries = 2;  // positions 0 and 1: "." and ".." outside the root
    bool matches(size_t position, const std::string& dos) const;
    // Takes the status of every matching entry that has none young enough, on workers.
    void refresh_statuses();
    void refresh(const DirEntry& e, int64_t now, EntryStatus& memo) const;

    std::string host_dir_;
    UniqueFd dir_fd_;  // the directory, so that each entry is looked up by its name alone
    std::shared_ptr<const DirectoryListing> listing_;
    std::string pattern_;              // folded
    const DirEntry* named_ = nullptr;  // the entry a pattern without wildcards names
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
