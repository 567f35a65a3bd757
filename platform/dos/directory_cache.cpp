#include "platform/dos/directory_cache.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos/file_table.h"

namespace lx::dos {
namespace {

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
    Directory& d = directory(FileId::of(st), host_dir);

    std::vector<HostEntry> entries;
    bool complete = read_entries(std::move(fd), entries);
    ++scans_;
    auto listing = std::make_shared<const DirectoryListing>(std::move(entries), d.names, complete);
    // Names of entries gone are kept now, those of entries back are on the listing again.
    size_t before = d.names->kept();
    d.names->adopt(*listing);
    size_t after = d.names->kept();
    bound_ = after >= before ? bound_ + (after - before) : bound_ - std::min(bound_, before - after);
    keep_listing(d, listing);
    d.mtime_ns = to_ns(st.st_mtim);
    // What a failed read gave is never taken as the whole directory.
    d.trusted = complete && trusted_after(d.mtime_ns, to_ns(now));
    keep_within_bounds(d);
    return listing;
}

std::shared_ptr<DirectoryNames> DirectoryCache::names(const std::string& host_dir)
{
    struct stat st;
    if (stat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    ++clock_;
    Directory& d = directory(FileId::of(st), host_dir);
    std::shared_ptr<DirectoryNames> names = d.names;
    keep_within_bounds(d);
    return names;
}

DirectoryCache::Directory& DirectoryCache::directory(const FileId& id, const std::string& host_dir)
{
    auto [it, made] = directories_.try_emplace(id);
    Directory& d = it->second;
    if (made) {
        auto forgotten = forgotten_.find(id);
        if (forgotten != forgotten_.end()) {
            d.names->restore(std::move(forgotten->second));
            forgotten_.erase(forgotten);
        }
    }
    d.last_used = clock_;
    if (d.path != host_dir) d.path = host_dir;
    return d;
}

void DirectoryCache::keep_listing(Directory& d, std::shared_ptr<const DirectoryListing> listing)
{
    if (d.listing) {
        entries_ -= d.listing->entries().size();
    } else {
        listed_.push_back(&d);
    }
    entries_ += listing->entries().size();
    d.listing = std::move(listing);
}

void DirectoryCache::drop_listing(Directory& d)
{
    d.names->release(*d.listing);
    entries_ -= d.listing->entries().size();
    d.listing.reset();
    listed_.erase(std::find(listed_.begin(), listed_.end(), &d));
}

void DirectoryCache::keep_within_bounds(const Directory& in_use)
{
    while (listed_.size() > bounds_.listings || entries_ > bounds_.entries) {
        Directory* oldest = nullptr;
        for (Directory* d : listed_) {
            if (d != &in_use && (!oldest || d->last_used < oldest->last_used)) oldest = d;
        }
        if (!oldest) break;
        size_t before = oldest->names->kept();
        drop_listing(*oldest);
        bound_ += oldest->names->kept() - before;  // the names its listing carried
    }

    // A directory without a listing is remembered for the names it handed out, and while a search
    // holds a listing of it. The names all directories keep are counted again when a bound is
    // passed and every so often (names of entries gone, names handed out while a directory could
    // not be read, directories that keep none).
    constexpr size_t kCountEvery = 64;
    if (bound_ <= bounds_.bound_names && directories_.size() <= bounds_.directories &&
        ++uncounted_ < kCountEvery)
        return;
    uncounted_ = 0;
    bound_ = 0;
    std::vector<Directories::iterator> idle;  // neither listed nor held: these may be let go
    for (auto it = directories_.begin(); it != directories_.end();) {
        const Directory& d = it->second;
        bool held = d.listing || d.names.use_count() > 1;
        if (!held && d.names->empty()) {
            it = directories_.erase(it);
            continue;
        }
        bound_ += d.names->kept();
        if (!held && &d != &in_use) idle.push_back(it);
        ++it;
    }
    if (bound_ <= bounds_.bound_names && directories_.size() <= bounds_.directories) return;

    auto well_within = [&] {
        return bound_ <= bounds_.bound_names * 3 / 4 && directories_.size() <= bounds_.directories * 3 / 4;
    };
    std::sort(idle.begin(), idle.end(), [](Directories::iterator a, Directories::iterator b) {
        return a->second.last_used < b->second.last_used;
    });
    for (Directories::iterator it : idle) {
        if (well_within()) return;
        bound_ -= it->second.names->kept();
        ForgottenNames names = it->second.names->take_forgotten();
        if (!names.empty()) forgotten_[it->first].merge(std::move(names));
        directories_.erase(it);
    }
    // Still over the bound of names (listed directories hold them, for entries gone): those keep
    // them in compact form too.
    for (auto it = directories_.begin(); it != directories_.end() && bound_ > bounds_.bound_names * 3 / 4;
         ++it) {
        bound_ -= it->second.names->kept();
        it->second.names->forget();
    }
}

DirectoryCache::Kept DirectoryCache::kept() const
{
    Kept k;
    k.listings = listed_.size();
    k.entries = entries_;
    k.directories = directories_.size();
    for (const auto& [id, d] : directories_) {
        k.bound_names += d.names->kept();
        k.forgotten_names += d.names->forgotten();
    }
    k.forgotten_directories = forgotten_.size();
    for (const auto& [id, names] : forgotten_) k.forgotten_names += names.size();
    return k;
}

}  // namespace lx::dos
