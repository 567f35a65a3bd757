#include "platform/dos/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp850.h"
#include "platform/dos/names.h"

namespace lx::dos {
namespace {

bool is_directory(const std::string& host_path)
{
    struct stat st;
    return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
    std::vector<std::string>& cwd = drives.drive(drives.current()).cwd;
    cwd.resize(parts_that_fit(drives.current(), cwd));
}

int FileSystem::drive_of(const DosPath& path) const
{
    int d = path.drive == 0 ? drives.current() : path.drive;
    return drives.mapped(d) ? d : 0;
}

std::optional<std::vector<std::string>> FileSystem::walk(int drive, const DosPath& path, size_t count)
{
    std::vector<std::string> at = path.absolute ? std::vector<std::string>() : drives.drive(drive).cwd;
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
    if (std::shared_ptr<const DirectoryListing> listing = cache.get(host_dir)) {
        if (const DirEntry* e = listing->find(name)) return e->host;
        return std::nullopt;
    }
    // A directory that can be entered but not read: only the host's own name can be tried.
    std::string utf8 = cp850_to_utf8(name);
    for (const std::string& candidate : {std::string(name), utf8, lower_ascii(utf8)}) {
        if (exists(host_dir, candidate)) return candidate;
    }
    return std::nullopt;
}

std::string FileSystem::dos_name(const std::string& host_dir, const std::string& host_name)
{
    if (std::shared_ptr<const DirectoryListing> listing = cache.get(host_dir)) {
        if (const DirEntry* e = listing->find_host(host_name)) return e->dos;
    }
    return dos_name_alone(host_name);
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

std::string FileSystem::current_directory(int drive)
{
    std::vector<std::string>& cwd = drives.drive(drive).cwd;
    std::string dir = dos_directory(drive, cwd);
    if (dir.size() < kCurrentDirectoryBytes) return dir;
    cwd.resize(parts_that_fit(drive, cwd));
    return dos_directory(drive, cwd);
}

}  // namespace lx::dos
