/*
 * Turns a host stat result into attribute bits and the packed dates, times and sizes of a
 * FILESTATUS. WriteRule::for_directory gathers the process's ids and the mount's read-only flag
 * once, so that denies can judge each entry without another system call. host_attributes draws its
 * read-only bit from that rule, and fill_status stores the attributes it is given.
 */
#include "platform/dos/host_status.h"

#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace lx::dos {
namespace {

// localtime_r takes a process-wide lock; entries of a directory mostly share their times, so each
// thread keeps its last two conversions (a modification and an access time).
tm local_time(time_t t)
{
    struct Converted {
        // Tells an unused slot, whose t is 0, from a real conversion of time 0.
        bool known = false;
        time_t t = 0;
        tm local{};
    };
    thread_local Converted last[2];
    thread_local unsigned next = 0;
    for (const Converted& c : last) {
        if (c.known && c.t == t) return c.local;
    }
    Converted& c = last[next];
    next ^= 1;
    localtime_r(&t, &c.local);
    c.t = t;
    c.known = true;
    return c.local;
}

void set_date_time(time_t t, FDATE& date, FTIME& time)
{
    tm local = local_time(t);
    int year = local.tm_year + 1900 - 1980;
    if (year < 0) {  // before the first date the record can hold
        date.value = 1 << 5 | 1;
        time.value = 0;
        return;
    }
    // The year has seven bits, so later dates keep their month and day but show 2107.
    if (year > 127) year = 127;
    // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 22639.
    date.value = static_cast<USHORT>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    // Seconds are stored in steps of two to fit five bits: 13:45:30 ends in 15.
    time.value = static_cast<USHORT>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

ULONG clamp32(off_t n)
{
    return n > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<ULONG>(n);
}

}  // namespace

WriteRule WriteRule::for_directory(int dirfd)
{
    std::vector<gid_t> groups;
    int count = getgroups(0, nullptr);
    if (count > 0) {
        groups.resize(static_cast<size_t>(count));
        count = getgroups(count, groups.data());
        // The second call may return fewer groups than were counted, or fail with -1, which leaves
        // the list empty.
        groups.resize(count > 0 ? static_cast<size_t>(count) : 0);
    }
    struct statvfs fs;
    bool read_only = dirfd >= 0 && fstatvfs(dirfd, &fs) == 0 && (fs.f_flag & ST_RDONLY);
    return WriteRule(geteuid(), getegid(), std::move(groups), read_only);
}

bool WriteRule::denies(const struct stat& st) const
{
    // Tested before root, because a read-only mount refuses root's writes too.
    if (read_only_fs_) return true;
    if (euid_ == 0) return false;
    // Only the first class that fits counts: with mode 0460 the owner is denied although the group
    // may write.
    if (st.st_uid == euid_) return !(st.st_mode & S_IWUSR);
    bool in_group =
        st.st_gid == egid_ || std::find(groups_.begin(), groups_.end(), st.st_gid) != groups_.end();
    return !(st.st_mode & (in_group ? S_IWGRP : S_IWOTH));
}

// Attributes of a host file as the services report them.
USHORT host_attributes(std::string_view host_name, const struct stat& st, const WriteRule& writes)
{
    USHORT attr = S_ISDIR(st.st_mode) ? FILE_DIRECTORY : 0;
    if (!host_name.empty() && host_name[0] == '.' && host_name != "." && host_name != "..")
        attr |= FILE_HIDDEN;
    if (writes.denies(st)) attr |= FILE_READONLY;
    return attr;
}

void fill_status(const struct stat& st, USHORT attr, FILESTATUS& out)
{
    out = FILESTATUS{};
    set_date_time(st.st_mtime, out.fdateLastWrite, out.ftimeLastWrite);
    out.fdateCreation = out.fdateLastWrite;  // the host keeps no creation time
    out.ftimeCreation = out.ftimeLastWrite;
    set_date_time(st.st_atime, out.fdateLastAccess, out.ftimeLastAccess);
    out.cbFile = clamp32(st.st_size);
    // st_blocks counts units of 512 bytes, whatever the file system's block size.
    out.cbFileAlloc = clamp32(st.st_blocks * 512);
    out.attrFile = attr;
}

}  // namespace lx::dos
