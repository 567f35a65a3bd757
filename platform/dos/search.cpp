#include "platform/dos/search.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/dos/host_status.h"
#include "platform/dos/names.h"

namespace lx::dos {
namespace {

const std::string kDot = ".";
const std::string kDotDot = "..";

void fill_record(const struct stat& st, USHORT attr, const std::string& name, FILEFINDBUF& out)
{
    FILESTATUS status;
    fill_status(st, attr, status);
    out = FILEFINDBUF{};
    out.fdateCreation = status.fdateCreation;
    out.ftimeCreation = status.ftimeCreation;
    out.fdateLastAccess = status.fdateLastAccess;
    out.ftimeLastAccess = status.ftimeLastAccess;
    out.fdateLastWrite = status.fdateLastWrite;
    out.ftimeLastWrite = status.ftimeLastWrite;
    out.cbFile = status.cbFile;
    out.cbFileAlloc = status.cbFileAlloc;
    out.attrFile = attr;
    size_t n = std::min(name.size(), sizeof out.achName - 1);
    std::memcpy(out.achName, name.data(), n);
    out.cchName = static_cast<UCHAR>(n);
}

}  // namespace

Search::Search(std::string host_dir, bool at_root, std::shared_ptr<const DirectoryListing> listing,
               std::string_view pattern, USHORT attributes)
    : host_dir_(std::move(host_dir)),
      listing_(std::move(listing)),
      pattern_(fold(pattern)),
      literal_(!has_wildcards(pattern)),
      attributes_(attributes),
      position_(at_root ? kDotEntries : 0)
{
    if (literal_ && pattern != "." && pattern != "..") named_ = listing_->find(pattern);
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
    while (position_ < kDotEntries + entries.size()) {
        size_t i = position_++;
        const DirEntry* e = i < kDotEntries ? nullptr : &entries[i - kDotEntries];
        const std::string& dos = e ? e->dos : i == 0 ? kDot : kDotDot;
        const std::string& host = e ? e->host : dos;
        if (!matches(i, dos)) continue;

        struct stat st;
        if (stat((host_dir_ + '/' + host).c_str(), &st) != 0) continue;  // gone, or a broken link
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        USHORT attr = host_attributes(host_dir_, host, st);
        if (attr & (FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY) & ~attributes_) continue;
        fill_record(st, attr, dos, out);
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
