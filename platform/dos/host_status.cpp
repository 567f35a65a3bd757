#include "platform/dos/host_status.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace lx::dos {
namespace {

void set_date_time(time_t t, FDATE& date, FTIME& time)
{
    tm local{};
    localtime_r(&t, &local);
    int year = local.tm_year + 1900 - 1980;
    if (year < 0) {  // before the first date the record can hold
        date.value = 1 << 5 | 1;
        time.value = 0;
        return;
    }
    if (year > 127) year = 127;
    date.value = static_cast<USHORT>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    time.value = static_cast<USHORT>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

ULONG clamp32(off_t n)
{
    return n > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<ULONG>(n);
}

}  // namespace

// Attributes of a host file as the services report them.
USHORT host_attributes(int dirfd, const std::string& path, const std::string& host_name,
                       const struct stat& st)
{
    USHORT attr = S_ISDIR(st.st_mode) ? FILE_DIRECTORY : 0;
    if (!host_name.empty() && host_name[0] == '.' && host_name != "." && host_name != "..")
        attr |= FILE_HIDDEN;
    if (faccessat(dirfd, path.c_str(), W_OK, AT_EACCESS) != 0) attr |= FILE_READONLY;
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
    out.cbFileAlloc = clamp32(st.st_blocks * 512);
    out.attrFile = attr;
}

}  // namespace lx::dos
