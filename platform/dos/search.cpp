#include "platform/dos/search.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <time.h>

#include <cstring>

#include "platform/dos/file_table.h"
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

void fill_record(const FILESTATUS& status, std::string_view name, FILEFINDBUF& out)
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

Search Search::start(std::string host_dir, bool at_root, std::shared_ptr<const DirectoryListing> listing,
                     std::string_view pattern, USHORT attributes)
{
    UniqueFd dir(open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Search search(std::move(host_dir), at_root, std::move(listing), pattern, attributes,
                  WriteRule::for_directory(dir.get()));
    // Long listings have the status of their matching entries taken on workers when a search
    // starts: one status call per entry, many at once.
    if (!search.literal_ && search.listing_->entries().size() >= lx::kStatusOnWorkersEntries)
        search.refresh_statuses(dir.get());
    return search;
}

Search::Search(std::string host_dir, bool at_root, std::shared_ptr<const DirectoryListing> listing,
               std::string_view pattern, USHORT attributes, WriteRule writes)
    : host_dir_(std::move(host_dir)),
      listing_(std::move(listing)),
      pattern_(fold(pattern)),
      literal_(!has_wildcards(pattern)),
      attributes_(attributes),
      position_(at_root ? kDotEntries : 0),
      writes_(std::move(writes))
{
    if (literal_ && pattern != "." && pattern != "..") named_ = listing_->find(pattern);
}

void Search::refresh_statuses(int dirfd)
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
            refresh(entries[i].host, dirfd, now, memo);
        }
    });
}

void Search::refresh(std::string_view host, int dirfd, int64_t now, EntryStatus& memo) const
{
    memo.listed = look_up(host, dirfd, &memo.status);
    memo.known = true;
    memo.taken_ns = now;
}

// The record of `host` (by its name in `dirfd`, or by its full path for -1); false when it is gone,
// a broken link, or neither a directory nor a regular file.
bool Search::look_up(std::string_view host, int dirfd, FILESTATUS* status) const
{
    struct stat st;
    std::string path = dirfd >= 0 ? std::string() : host_dir_ + '/' + std::string(host);
    int rc = dirfd >= 0 ? fstatat(dirfd, host.data(), &st, 0) : stat(path.c_str(), &st);
    if (rc != 0 && dirfd < 0 && errno == ENAMETOOLONG) {  // by its name in the directory, then
        UniqueFd dir(open(host_dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        rc = dir.get() >= 0 ? fstatat(dir.get(), host.data(), &st, 0) : -1;
    }
    if (rc != 0 || (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))) return false;
    fill_status(st, host_attributes(host, st, writes_), *status);
    return true;
}

bool Search::matches(size_t position, std::string_view dos) const
{
    if (!literal_) return wildcard_match(pattern_, dos);
    if (position < kDotEntries) return pattern_ == dos;
    return &listing_->entries()[position - kDotEntries] == named_;
}

bool Search::next(FILEFINDBUF& out)
{
    if (!listing_) return false;
    const std::vector<DirEntry>& entries = listing_->entries();
    int64_t now = coarse_now_ns();
    while (position_ < kDotEntries + entries.size()) {
        size_t i = position_++;
        const DirEntry* e = i < kDotEntries ? nullptr : &entries[i - kDotEntries];
        std::string_view dos = e ? e->dos.view() : i == 0 ? kDot : kDotDot;
        if (!matches(i, dos)) continue;

        FILESTATUS status;
        bool listed;
        if (e) {
            EntryStatus& memo = listing_->status_memo(i - kDotEntries);
            if (!memo.known || now - memo.taken_ns >= kStatusLifetimeNs) refresh(e->host, -1, now, memo);
            listed = memo.listed;
            status = memo.status;
        } else {
            listed = look_up(dos, -1, &status);
        }
        if (!listed) continue;
        if (status.attrFile & (FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY) & ~attributes_) continue;
        if (e) listing_->hand_out(static_cast<uint32_t>(i - kDotEntries));
        fill_record(status, dos, out);
        return true;
    }
    // Every entry delivered: the listing is the cache's to keep or let go.
    listing_.reset();
    named_ = nullptr;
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
