#include "platform/dos/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/cp850.h"
#include "platform/dos/names.h"

namespace lx::dos {
namespace {

bool is_directory(const std::string& host_path)
{
    struct stat st;
    return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the process may search the directory (look up names in it), as the host decides.
bool searchable(const std::string& host_path)
{
    return faccessat(AT_FDCWD, host_path.c_str(), X_OK, AT_EACCESS) == 0;
}

UniqueFd directory_handle(const std::string& host_path)
{
    return UniqueFd(open(host_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Where an open directory is now, as the kernel names it; empty when it cannot tell.
std::string path_of(int fd)
{
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string target(4096, '\0');
    ssize_t n = readlink(link.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size() || target[0] != '/') return {};
    target.resize(static_cast<size_t>(n));
    return target;
}

bool exists(const std::string& host_dir, const std::string& name)
{
    struct stat st;
    return !name.empty() && name.find('/') == std::string::npos &&
           fstatat(AT_FDCWD, (host_dir + '/' + name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string lower_ascii(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

}  // namespace

DosPath parse_dos_path(std::string_view path)
{
    DosPath p;
    if (path.size() >= 2 && path[1] == ':') {
        auto c = static_cast<unsigned char>(fold_char(static_cast<unsigned char>(path[0])));
        p.drive = c >= 'A' && c <= 'Z' ? c - 'A' + 1 : -1;
        path.remove_prefix(2);
    }
    p.absolute = !path.empty() && (path.front() == '\\' || path.front() == '/');
    p.trailing_separator = !path.empty() && (path.back() == '\\' || path.back() == '/');
    while (!path.empty()) {
        size_t sep = path.find_first_of("\\/");
        std::string_view part = path.substr(0, sep);
        path = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
        if (!part.empty()) p.parts.push_back(part);
    }
    return p;
}

FileSystem::FileSystem(std::string_view drives_setting, std::string_view host_cwd)
    : drives(drives_setting, host_cwd)
{
    int drive = drives.current();
    std::vector<std::string> cwd = drives.drive(drive).cwd;
    cwd.resize(parts_that_fit(drive, cwd));
    while (change_directory(drive, cwd) != NO_ERROR) cwd.pop_back();
}

int FileSystem::drive_of(const DosPath& path) const
{
    int d = path.drive == 0 ? drives.current() : path.drive;
    return drives.mapped(d) ? d : 0;
}

std::optional<std::vector<std::string>> FileSystem::walk(int drive, const DosPath& path, size_t count)
{
    std::vector<std::string> at = path.absolute ? std::vector<std::string>() : current_parts(drive);
    for (size_t i = 0; i < count && i < path.parts.size(); ++i) {
        std::string_view part = path.parts[i];
        if (part == ".") continue;
        if (part == "..") {
            if (at.empty()) return std::nullopt;
            at.pop_back();
            continue;
        }
        if (has_wildcards(part)) return std::nullopt;
        std::string dir = host_path(drive, at);
        std::optional<std::string> name = find(dir, part);
        if (!name || !is_directory(dir + '/' + *name)) return std::nullopt;
        at.push_back(std::move(*name));
    }
    return at;
}

std::optional<std::string> FileSystem::find(const std::string& host_dir, std::string_view name)
{
    std::shared_ptr<const DirectoryListing> listing = cache.get(host_dir);
    if (listing) {
        if (const DirEntry* e = listing->find(name)) return e->host;
        if (listing->complete()) return std::nullopt;
        // The read failed part way; the entry may lie beyond. A name handed out before still
        // names its own host entry, and no other.
        if (std::optional<std::string_view> host = listing->names().kept_host_of(fold(name))) {
            if (exists(host_dir, std::string(*host))) return std::string(*host);
            return std::nullopt;
        }
    }
    // A directory that can be entered but not (wholly) read: only the host's own name can be tried.
    std::string utf8 = cp850_to_utf8(name);
    for (const std::string& candidate : {std::string(name), utf8, lower_ascii(utf8)}) {
        if (exists(host_dir, candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> FileSystem::listed_name(const std::string& host_dir, const std::string& host_name)
{
    if (std::shared_ptr<const DirectoryListing> listing = cache.get(host_dir)) {
        if (const DirEntry* e = listing->find_host(host_name)) {
            listing->hand_out(*e);
            return e->dos;
        }
    }
    return std::nullopt;
}

std::string FileSystem::dos_name(const std::string& host_dir, const std::string& host_name)
{
    std::optional<std::string> name = listed_name(host_dir, host_name);
    return name ? *name : dos_name_alone(host_name);
}

std::string FileSystem::dos_directory(int drive, const std::vector<std::string>& parts)
{
    std::string out;
    std::string dir = drives.drive(drive).root;
    for (const std::string& part : parts) {
        if (!out.empty()) out += '\\';
        out += dos_name(dir, part);
        dir = join_host_path(dir, {part}, 1);
    }
    return out;
}

size_t FileSystem::parts_that_fit(int drive, const std::vector<std::string>& parts)
{
    size_t length = 0;
    std::string dir = drives.drive(drive).root;
    for (size_t i = 0; i < parts.size(); ++i) {
        length += (i ? 1 : 0) + dos_name(dir, parts[i]).size();
        if (length >= kCurrentDirectoryBytes) return i;
        dir = join_host_path(dir, {parts[i]}, 1);
    }
    return parts.size();
}

USHORT FileSystem::change_directory(int drive, std::vector<std::string> parts)
{
    if (parts_that_fit(drive, parts) < parts.size()) return ERROR_FILENAME_EXCED_RANGE;
    std::string path = host_path(drive, parts);
    if (!parts.empty() && !searchable(path)) return ERROR_ACCESS_DENIED;
    Drive& d = drives.drive(drive);
    d.handle = parts.empty() ? UniqueFd() : directory_handle(path);
    d.cwd = std::move(parts);
    d.shown = dos_directory(drive, d.cwd);
    return NO_ERROR;
}

const std::vector<std::string>& FileSystem::current_parts(int drive)
{
    follow_current(drive);
    return drives.drive(drive).cwd;
}

bool FileSystem::follow_current(int drive)
{
    Drive& d = drives.drive(drive);
    if (d.cwd.empty()) return true;
    std::string path = host_path(drive, d.cwd);
    struct stat at, held;
    bool there = stat(path.c_str(), &at) == 0 && S_ISDIR(at.st_mode);
    if (d.handle.get() < 0 || fstat(d.handle.get(), &held) != 0) return there;
    if (there && same_file(at, held)) return true;
    if (std::optional<std::vector<std::string>> moved = moved_to(drive, d.handle.get(), held)) {
        d.cwd = std::move(*moved);
        return true;
    }
    if (there) d.handle = directory_handle(path);  // another directory was made at its path
    return there;
}

// Where the directory open as `handle` is now, as parts below the drive's root; nullopt when it
// is gone, outside the drive, too deep for the directory query or no longer searchable.
std::optional<std::vector<std::string>> FileSystem::moved_to(int drive, int handle, const struct stat& held)
{
    std::string now = path_of(handle);
    struct stat st;
    if (now.empty() || stat(now.c_str(), &st) != 0 || !same_file(st, held) || !searchable(now))
        return std::nullopt;
    std::vector<std::string> root = split_host_path(drives.drive(drive).root);
    std::vector<std::string> parts = split_host_path(now);
    if (parts.size() < root.size() || !std::equal(root.begin(), root.end(), parts.begin()))
        return std::nullopt;
    parts.erase(parts.begin(), parts.begin() + static_cast<long>(root.size()));
    if (parts_that_fit(drive, parts) < parts.size()) return std::nullopt;
    return parts;
}

std::string FileSystem::current_directory(int drive)
{
    Drive& d = drives.drive(drive);
    if (follow_current(drive)) {
        std::string dir = dos_directory(drive, d.cwd);
        if (dir.size() < kCurrentDirectoryBytes) d.shown = std::move(dir);
    }
    return d.shown;
}

}  // namespace lx::dos
