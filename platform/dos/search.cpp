#include "platform/dos/search.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/dos/host_status.h"
#include "platform/dos/names.h"

namespace lx::dos {
Search::Search(std::string host_dir, bool at_root, std::shared_ptr<const DirectoryListing> listing,
               std::string_view pattern, USHORT attributes)
    : host_dir_(std::move(host_dir)),
      listing_(std::move(listing)),
      pattern_(fold(pattern)),
      literal_(!has_wildcards(pattern)),
      attributes_(attributes),
      position_(at_root ? 2 : 0),
      first_entry_(2)
{
    if (literal_ && pattern != "." && pattern != "..") named_ = listing_->find(pattern);
}

bool Search::next(FILEFINDBUF& out)
{
    const auto& entries = listing_->entries();
    while (position_ < first_entry_ + entries.size()) {
        size_t i = position_++;
        std::string host, dos;
        std::string dir = host_dir_;
        if (i < first_entry_) {
            dos = i == 0 ? "." : "..";
            host = dos;
            if (!(literal_ ? pattern_ == dos : wildcard_match(pattern_, dos))) continue;
        } else {
            const DirEntry& e = entries[i - first_entry_];
            if (literal_ ? &e != named_ : !wildcard_match(pattern_, e.dos)) continue;
            host = e.host;
            dos = e.dos;
        }
        struct stat st;
        if (stat((dir + '/' + host).c_str(), &st) != 0) continue;  // gone, or a broken link
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        USHORT attr = host_attributes(dir, host, st);
        if (attr & (FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY) & ~attributes_) continue;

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
        size_t n = std::min(dos.size(), sizeof out.achName - 1);
        std::memcpy(out.achName, dos.data(), n);
        out.cchName = static_cast<UCHAR>(n);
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
