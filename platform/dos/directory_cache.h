// Listings of host directories, kept while a directory's identity and modification time stay
// the same, so that lookups in a large directory do not read it again on every call.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/dos/directory_listing.h"

namespace lx::dos {

class DirectoryCache {
public:
    // The listing of a host directory; nullptr when it is no directory or cannot be read.
    std::shared_ptr<const DirectoryListing> get(const std::string& host_dir);
    void clear()
    {
        listings_.clear();
        entries_ = 0;
    }
    size_t scans() const { return scans_; }  // directory reads so far, for tests

private:
    struct Cached {
        std::shared_ptr<const DirectoryListing> listing;
        dev_t dev;
        ino_t ino;
        int64_t mtime_ns;
        bool trusted;  // read late enough after its last change that a later change shows
        uint64_t last_used;
    };
    void evict_oldest();

    std::unordered_map<std::string, Cached> listings_;
    size_t entries_ = 0;  // in all kept listings
    uint64_t clock_ = 0;
    size_t scans_ = 0;
};

}  // namespace lx::dos
