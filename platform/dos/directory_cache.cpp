#include "platform/dos/directory_cache.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/dos/file_table.h"

namespace lx::dos {
namespace {

// Bounds on what is kept: a few large directories or many small ones; and the names handed out
// in directories whose listings are not kept, or for entries gone since (about 100 bytes each).
constexpr size_t kMaxListings = 64;
constexpr size_t kMaxEntries = 400000;
constexpr size_t kMaxDirectories = 4096;
constexpr size_t kMaxKeptNames = 500000;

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

// The entries of an open directory; false when the read failed before the end.
bool read_entries(UniqueFd fd, std::vector<HostEntry>& entries)
{
    UniqueDir dir(fdopendir(fd.get()));
    if (!dir) return false;
    fd.release();
    for (;;) {
        errno = 0;
        dirent* d = readdir(dir.get());
        if (!d) return errno == 0;
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        entries.push_back({d->d_name, d->d_type});
    }
}

}  // namespace

std::shared_ptr<const DirectoryListing> DirectoryCache::get(const std::string& host_dir)
{
    struct stat st;
    if (stat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    ++clock_;
    auto it = directories_.find(FileId::of(st));
    if (it != directories_.end() && it->second.listing && it->second.trusted &&
        it->second.mtime_ns == to_ns(st.st_mtim)) {
        it->second.last_used = clock_;
        if (it->second.path != host_dir) it->second.path = host_dir;
        return it->second.listing;
    }
    return read(host_dir);
}

std::shared_ptr<const DirectoryListing> DirectoryCache::read(const std::string& host_dir)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    UniqueFd fd(open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || fstat(fd.get(), &st) != 0) return nullptr;
    Directory& d = directories_.try_emplace(FileId::of(st)).first->second;
    d.last_used = clock_;
    d.path = host_dir;

    std::vector<HostEntry> entries;
    bool complete = read_entries(std::move(fd), entries);
    ++scans_;
    auto listing = std::make_shared<const DirectoryListing>(std::move(entries), d.names, complete);
    if (d.listing) {
        entries_ -= d.listing->entries().size();
        --listings_;
    }
    d.names->adopt(*listing);
    d.listing = listing;
    d.mtime_ns = to_ns(st.st_mtim);
    // What a failed read gave is never taken as the whole directory.
    d.trusted = complete && trusted_after(d.mtime_ns, to_ns(now));
    entries_ += listing->entries().size();
    ++listings_;
    keep_within_bounds(d);
    return listing;
}

void DirectoryCache::drop_listing(Directory& d)
{
    d.names->release(*d.listing);
    entries_ -= d.listing->entries().size();
    --listings_;
    d.listing.reset();
}

DirectoryCache::Directories::iterator DirectoryCache::least_recent(bool with_listing, const Directory& in_use)
{
    auto oldest = directories_.end();
    for (auto it = directories_.begin(); it != directories_.end(); ++it) {
        if (&it->second == &in_use || (it->second.listing != nullptr) != with_listing) continue;
        if (oldest == directories_.end() || it->second.last_used < oldest->second.last_used) oldest = it;
    }
    return oldest;
}

void DirectoryCache::keep_within_bounds(const Directory& in_use)
{
    while (listings_ > kMaxListings || entries_ > kMaxEntries) {
        auto oldest = least_recent(true, in_use);
        if (oldest == directories_.end()) break;
        drop_listing(oldest->second);
    }

    // A directory without a listing is remembered for the names it handed out, while there are any.
    size_t kept = 0;
    for (auto it = directories_.begin(); it != directories_.end();) {
        if (!it->second.listing && it->second.names->kept() == 0) {
            it = directories_.erase(it);
        } else {
            kept += it->second.names->kept();
            ++it;
        }
    }
    if (kept <= kMaxKeptNames && directories_.size() <= kMaxDirectories) return;

    // Over the bounds: first forget directories that are not where they were read (gone, or
    // moved), then the least recently used.
    for (auto it = directories_.begin(); it != directories_.end();) {
        bool there = directory_id(it->second.path) == it->first;
        if (!it->second.listing && !there) {
            kept -= it->second.names->kept();
            it = directories_.erase(it);
        } else {
            ++it;
        }
    }
    while (kept > kMaxKeptNames || directories_.size() > kMaxDirectories) {
        auto oldest = least_recent(false, in_use);
        if (oldest == directories_.end()) break;
        kept -= oldest->second.names->kept();
        directories_.erase(oldest);
    }
    // One directory alone over the bound keeps the names it handed out last.
    if (kept > kMaxKeptNames) {
        for (auto& [id, d] : directories_) {
            size_t before = d.names->kept();
            d.names->keep_newest(before / 2);
            kept -= before - d.names->kept();
            if (kept <= kMaxKeptNames) break;
        }
    }
}

}  // namespace lx::dos
