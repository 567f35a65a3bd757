#include "platform/dos/directory_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace lx::dos {
namespace {

// Bounds on what is kept: a few large directories or many small ones.
constexpr size_t kMaxListings = 64;
constexpr size_t kMaxEntries = 400000;

int64_t to_ns(const timespec& t)
{
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Directory timestamps come from the kernel's coarse clock. A change made in the same tick as
// the read would leave the time unchanged, so a listing read within a margin of its directory's
// last change is read again next time. File systems that keep whole seconds get a wider margin.
bool trusted_after(int64_t mtime_ns, int64_t read_started_ns)
{
    int64_t margin = mtime_ns % 1000000000 == 0 ? 2000000000 : 20000000;
    return mtime_ns + margin < read_started_ns;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

std::shared_ptr<const DirectoryListing> read_directory(const std::string& host_dir)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(host_dir.c_str()));
    if (!dir) return nullptr;
    std::vector<HostEntry> entries;
    while (dirent* d = readdir(dir.get())) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        entries.push_back({d->d_name, d->d_type});
    }
    return std::make_shared<const DirectoryListing>(std::move(entries));
}

}  // namespace

std::shared_ptr<const DirectoryListing> DirectoryCache::get(const std::string& host_dir)
{
    struct stat st;
    if (stat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    int64_t mtime = to_ns(st.st_mtim);
    ++clock_;
    auto it = listings_.find(host_dir);
    if (it != listings_.end() && it->second.trusted && it->second.dev == st.st_dev &&
        it->second.ino == st.st_ino && it->second.mtime_ns == mtime) {
        it->second.last_used = clock_;
        return it->second.listing;
    }

    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    std::shared_ptr<const DirectoryListing> listing = read_directory(host_dir);
    ++scans_;
    if (it != listings_.end()) {
        entries_ -= it->second.listing->entries().size();
        listings_.erase(it);
    }
    if (!listing) return nullptr;
    while (!listings_.empty() &&
           (listings_.size() >= kMaxListings || entries_ + listing->entries().size() > kMaxEntries)) {
        evict_oldest();
    }
    listings_.emplace(host_dir,
                      Cached{listing, st.st_dev, st.st_ino, mtime, trusted_after(mtime, to_ns(now)), clock_});
    entries_ += listing->entries().size();
    return listing;
}

void DirectoryCache::evict_oldest()
{
    auto oldest = listings_.begin();
    for (auto it = listings_.begin(); it != listings_.end(); ++it) {
        if (it->second.last_used < oldest->second.last_used) oldest = it;
    }
    if (oldest == listings_.end()) return;
    entries_ -= oldest->second.listing->entries().size();
    listings_.erase(oldest);
}

}  // namespace lx::dos
