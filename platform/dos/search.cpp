#include "platform/dos/search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <time.h>

#include <cstring>

#include "platform/dos/host_status.h"
#include "platform/dos/names.h"
#include "platform/parallel.h"

namespace lx::dos {
namespace {

const std::string kDot = ".";
const std::string kDotDot = "..";

// A search reuses what it learned of an entry for this long: the two searches of a refill, and
// refills while the user browses, then look at each entry once. Attributes and sizes shown may be
// this much behind the host's.
constexpr int64_t kStatusLifetimeNs = 2'000'000'000;

int64_t coarse_now_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// The record of `host` (relative to dirfd, or absolute with AT_FDCWD); false when it is gone, a
// broken link, or neither a directory nor a regular file.
bool look_up(int dirfd, const std::string& path, const std::string& host, const WriteRule& writes,
             FILESTATUS* status)
{
    struct stat st;
    if (fstatat(dirfd, path.c_str(), &st, 0) != 0) return false;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
    fill_status(st, host_attributes(host, st, writes), *status);
    return true;
}

void fill_record(const FILESTATUS& status, const std::string& name, FILEFINDBUF& out)
{
    out = FILEFINDBUF{};
    out.fdateCreation = status.fdateCreation;
    out.ftimeCreation = status.ftimeCreation;
    out.fdateLastAccess = status.fdateLastAccess;
    out.ftimeLastAccess = status.ftimeLastAccess;
    out.fdateLastWrite = status.fdateLastWrite;
    out.ftimeLastWrite = status.ftimeLastWrite;
    out.cbFile = status.cbFile;
    out.cbFileAlloc = status.cbFileAlloc;
    out.attrFile = status.attrFile;
    size_t n = std::min(name.size(), sizeof out.achName - 1);
    std::memcpy(out.achName, name.data(), n);
    out.cchName = static_cast<UCHAR>(n);
}

}  // namespace

Search::Search(std::string host_dir, bool at_root, std::shared_ptr<const DirectoryListing> listing,
               std::string_view pattern, USHORT attributes)
    : host_dir_(std::move(host_dir)),
      dir_fd_(open(host_dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      listing_(std::move(listing)),
      pattern_(fold(pattern)),
      literal_(!has_wildcards(pattern)),
      attributes_(attributes),
      position_(at_root ? kDotEntries : 0),
      writes_(WriteRule::for_directory(dir_fd_.get()))
{
    if (literal_ && pattern != "." && pattern != "..") named_ = listing_->find(pattern);
    // Long listings have the status of their matching entries taken on workers when a search
    // starts: one status call per entry, many at once.
    if (!literal_ && listing_->entries().size() >= lx::kStatusOnWorkersEntries) refresh_statuses();
}

void Search::refresh_statuses()
{
    const std::vector<DirEntry>& entries = listing_->entries();
    if (entries.empty()) return;
    listing_->status_memo(0);  // sized before the workers share it
    int64_t now = coarse_now_ns();
    lx::parallel_for(entries.size(), lx::kStatusGrainEntries, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            if (!matches(kDotEntries + i, entries[i].dos)) continue;
            EntryStatus& memo = listing_->status_memo(i);
            if (memo.known && now - memo.taken_ns < kStatusLifetimeNs) continue;
            refresh(entries[i], now, memo);
        }
    });
}

void Search::refresh(const DirEntry& e, int64_t now, EntryStatus& memo) const
{
    // By name in the open directory; by full path should it not open.
    int dirfd = dir_fd_.get();
    memo.listed = dirfd >= 0 ? look_up(dirfd, e.host, e.host, writes_, &memo.status)
                             : look_up(AT_FDCWD, host_dir_ + '/' + e.host, e.host, writes_, &memo.status);
    memo.known = true;
    memo.taken_ns = now;
}

bool Search::matches(size_t position, const std::string& dos) const
{
    if (!literal_) return wildcard_match(pattern_, dos);
    if (position < kDotEntries) return pattern_ == dos;
    return &listing_->entries()[position - kDotEntries] == named_;
}

bool Search::next(FILEFINDBUF& out)
{
    const std::vector<DirEntry>& entries = listing_->entries();
    int64_t now = coarse_now_ns();
    while (position_ < kDotEntries + entries.size()) {
        size_t i = position_++;
        const DirEntry* e = i < kDotEntries ? nullptr : &entries[i - kDotEntries];
        const std::string& dos = e ? e->dos : i == 0 ? kDot : kDotDot;
        const std::string& host = e ? e->host : dos;
        if (!matches(i, dos)) continue;

        FILESTATUS status;
        bool listed;
        if (e) {
            EntryStatus& memo = listing_->status_memo(i - kDotEntries);
            if (!memo.known || now - memo.taken_ns >= kStatusLifetimeNs) refresh(*e, now, memo);
            listed = memo.listed;
            status = memo.status;
        } else {
            int dirfd = dir_fd_.get();
            listed = dirfd >= 0 ? look_up(dirfd, host, host, writes_, &status)
                                : look_up(AT_FDCWD, host_dir_ + '/' + host, host, writes_, &status);
        }
        if (!listed) continue;
        if (status.attrFile & (FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY) & ~attributes_) continue;
        if (e) listing_->hand_out(static_cast<uint32_t>(i - kDotEntries));
        fill_record(status, dos, out);
        return true;
    }
    return false;
}

std::optional<HDIR> SearchTable::handle_for(HDIR requested)
{
    if (requested == HDIR_SYSTEM || searches_.count(requested)) return requested;
    if (requested != HDIR_CREATE) return std::nullopt;
    for (HDIR h = 2; h < HDIR_CREATE; ++h) {
        if (!searches_.count(h)) return h;
    }
    return std::nullopt;
}

void SearchTable::start(HDIR hdir, Search search)
{
    searches_.erase(hdir);
    searches_.emplace(hdir, std::move(search));
}

Search* SearchTable::find(HDIR hdir)
{
    auto it = searches_.find(hdir);
    return it != searches_.end() ? &it->second : nullptr;
}

bool SearchTable::close(HDIR hdir)
{
    return searches_.erase(hdir) > 0;
}

}  // namespace lx::dos
