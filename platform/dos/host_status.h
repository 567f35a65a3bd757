// What the services report of a host file: its attributes and its FILESTATUS record.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/os2.h"

namespace lx::dos {

// Directory from the type, hidden for a name that begins with a dot, read-only when the host
// denies writing. `path` names the entry for faccessat: relative to `dirfd` or absolute.
USHORT host_attributes(int dirfd, const std::string& path, const std::string& host_name,
                       const struct stat& st);
// Dates from the host times, lengths clamped to 32 bits.
void fill_status(const struct stat& st, USHORT attr, FILESTATUS& out);

}  // namespace lx::dos
