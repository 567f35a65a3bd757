// What the services report of a host file: its attributes and its FILESTATUS record.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/os2.h"

namespace lx::dos {

// Whether the host lets this process write an entry, told from the entry's status alone: the
// permission bits of the class the process falls in (owner, group, others), none of them for root,
// and nothing on a file system mounted read-only. It differs from asking the host (access(2)) only
// where more than the bits decide: access control lists that name users or groups, immutable
// files, security modules, network file systems that check on the server, and capabilities held
// or withheld apart from root.
class WriteRule {
public:
    // The rule for the entries of the directory open as `dirfd` (-1: a file system not read-only).
    static WriteRule for_directory(int dirfd);
    WriteRule(uid_t euid, gid_t egid, std::vector<gid_t> groups, bool read_only_fs)
        : euid_(euid), egid_(egid), groups_(std::move(groups)), read_only_fs_(read_only_fs)
    {
    }
    bool denies(const struct stat& st) const;

private:
    uid_t euid_ = 0;
    gid_t egid_ = 0;
    std::vector<gid_t> groups_;
    bool read_only_fs_ = false;
};

// Directory from the type, hidden for a name that begins with a dot, read-only when the host
// denies writing.
USHORT host_attributes(std::string_view host_name, const struct stat& st, const WriteRule& writes);
// Dates from the host times, lengths clamped to 32 bits.
void fill_status(const struct stat& st, USHORT attr, FILESTATUS& out);

}  // namespace lx::dos
