// The process's view of the drives: path parsing, walking directories by their 8.3 names,
// aliases or host names, and the listings behind those lookups.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/directory_cache.h"
#include "platform/dos/drives.h"

namespace lx::dos {

// "X:\A\B\NAME", "A/B", "\A": the drive (0 for the current one, -1 for a bad letter), whether it
// starts at the root, and its parts ('\' and '/' both separate; empty parts are dropped).
struct DosPath {
    int drive = 0;
    bool absolute = false;
    bool trailing_separator = false;
    std::vector<std::string_view> parts;
};
DosPath parse_dos_path(std::string_view path);

// What a directory query holds, terminator included: no drive's current directory has a drive
// form longer than this allows.
inline constexpr size_t kCurrentDirectoryBytes = 64;

class FileSystem {
public:
    // A working directory too deep for a directory query, or one the process may not search,
    // leaves its deepest ancestor that is neither current.
    FileSystem(std::string_view drives_setting, std::string_view host_cwd);

    // The drive a path names: its own letter or the current one; 0 when that drive is not mapped.
    int drive_of(const DosPath& path) const;
    // Walks the first `count` parts of `path` on `drive` as directories; nullopt when one is
    // missing, is no directory, or ".." would climb above the root.
    std::optional<std::vector<std::string>> walk(int drive, const DosPath& path, size_t count);
    // The host name of the entry `name` names in `host_dir`.
    std::optional<std::string> find(const std::string& host_dir, std::string_view name);
    // What searches show for the entry `host_name` of `host_dir`, handed out from now on; the
    // first form when the directory lists no such entry.
    std::optional<std::string> listed_name(const std::string& host_dir, const std::string& host_name);
    std::string dos_name(const std::string& host_dir, const std::string& host_name);
    // The drive form of a directory: its parts' 8.3 names or aliases joined by backslashes.
    std::string dos_directory(int drive, const std::vector<std::string>& parts);
    // How many leading parts of `parts` make a drive form that a directory query returns whole.
    size_t parts_that_fit(int drive, const std::vector<std::string>& parts);

    // Makes `parts` the drive's current directory; nonzero, nothing changed, when the directory
    // query could not return it whole or the process may not search it.
    USHORT change_directory(int drive, std::vector<std::string> parts);
    // The drive's current directory as host names. Renamed on the host (it or a directory above
    // it), it is followed; gone or moved elsewhere, its path stays, and a directory made there
    // later is current.
    const std::vector<std::string>& current_parts(int drive);
    // The drive form of the drive's current directory. Its names were handed out and do not
    // change while their entries exist; while nothing is at its path (or, moved, it cannot be
    // shown whole), the last form given.
    std::string current_directory(int drive);

    std::string host_path(int drive, const std::vector<std::string>& parts) const
    {
        return join_host_path(drives.drive(drive).root, parts, parts.size());
    }

    Drives drives;
    DirectoryCache cache;

private:
    // False while nothing is at the current directory's path.
    bool follow_current(int drive);
    std::optional<std::vector<std::string>> renamed_to(int drive);
    std::vector<FileId> ids_of(int drive, const std::vector<std::string>& parts) const;
};

}  // namespace lx::dos
