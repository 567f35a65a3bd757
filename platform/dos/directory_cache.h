// Listings of host directories, kept while a directory's identity and modification time stay
// the same, so that lookups in a large directory do not read it again on every call; and what
// each directory has handed out, which outlives its listing and, in compact form, the directory's
// own record.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos/directory_listing.h"
#include "platform/dos/file_id.h"

namespace lx::dos {

class DirectoryCache {
public:
    // What is kept: a few large directories or many small ones; the names handed out in
    // directories whose listings are not kept, or for entries gone since, kept with their host
    // names; and the directories known. Past either of the last two, the directories used longest
    // ago are let go, down to three quarters of the bounds, and keep what they handed out in
    // compact form only.
    struct Bounds {
        size_t listings = 64;
        size_t entries = 400000;  // in all kept listings
        size_t bound_names = 100000;
        size_t directories = 4096;
    };
    DirectoryCache() = default;
    explicit DirectoryCache(Bounds bounds) : bounds_(bounds) {}

    // The listing of a host directory; nullptr when it is no directory or cannot be read. A read
    // that fails part way gives the entries read before it and is made again next time.
    std::shared_ptr<const DirectoryListing> get(const std::string& host_dir);
    // What the directory at `host_dir` has handed out, for lookups while it cannot be read;
    // nullptr when it is no directory.
    std::shared_ptr<DirectoryNames> names(const std::string& host_dir);
    size_t scans() const { return scans_; }  // directory reads so far, for tests

    // What is kept, for benchmarks and tests.
    struct Kept {
        size_t listings = 0, entries = 0;  // kept listings and their entries
        size_t directories = 0;            // known by identity: listings, names with their host names
        size_t bound_names = 0;            // names kept with their host names, listings aside
        size_t forgotten_directories = 0;  // let go, their names in compact form
        size_t forgotten_names = 0;        // in compact form, of these and of directories known
    };
    Kept kept() const;

private:
    // A directory is known by its identity, not its path: renamed, it keeps its names, and
    // another directory made at its old path does not take them over.
    struct Directory {
        std::shared_ptr<DirectoryNames> names = std::make_shared<DirectoryNames>();
        std::shared_ptr<const DirectoryListing> listing;  // null while none is kept
        int64_t mtime_ns = 0;
        bool trusted = false;  // read late enough after its last change that a later change shows
        uint64_t last_used = 0;
        std::string path;  // where it was read last
    };
    using Directories = std::unordered_map<FileId, Directory, FileIdHash>;

    std::shared_ptr<const DirectoryListing> read(const std::string& host_dir);
    // The directory `id`, made with the names it handed out before it was forgotten.
    Directory& directory(const FileId& id, const std::string& host_dir);
    void keep_listing(Directory& d, std::shared_ptr<const DirectoryListing> listing);
    void drop_listing(Directory& d);
    void keep_within_bounds(const Directory& in_use);

    Bounds bounds_;
    Directories directories_;
    std::vector<Directory*> listed_;  // the directories with a kept listing
    // Directories let go, by identity: what they handed out, in compact form.
    std::unordered_map<FileId, ForgottenNames, FileIdHash> forgotten_;
    size_t entries_ = 0;    // in all kept listings
    size_t bound_ = 0;      // the names that directories keep with their host names, as last counted
    size_t uncounted_ = 0;  // calls since they were counted
    uint64_t clock_ = 0;
    size_t scans_ = 0;
};

}  // namespace lx::dos
