/*
 * Turns DOS paths into host directories, and host directories back into the names shown to the
 * program. A path is parsed, its drive settled, and its parts matched one at a time against cached
 * listings, from the root or from the drive's current directory. Names that are shown get handed
 * out, so that they keep meaning the same entry. change_directory records a directory's parts,
 * identities and shown form together; the identities are later compared with the host to follow
 * renames before a relative walk or a directory query.
 */
#include "platform/dos/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/cp850.h"
#include "platform/dos/file_table.h"
#include "platform/dos/names.h"

namespace lx::dos {
namespace {

bool is_directory(const std::string& host_path)
{
    struct stat st;
    return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the process may search the directory (look up names in it), as the host decides.
bool searchable(const std::string& host_path)
{
    // AT_EACCESS asks with the effective user and group, which the host also uses for the lookups
    // themselves.
    return faccessat(AT_FDCWD, host_path.c_str(), X_OK, AT_EACCESS) == 0;
}

// The name under which `host_dir` holds the directory `id`, when it holds it.
std::optional<std::string> entry_with_id(const std::string& host_dir, const FileId& id)
{
    UniqueDir dir(opendir(host_dir.c_str()));
    if (!dir) return std::nullopt;
    while (dirent* d = readdir(dir.get())) {
        struct stat st;
        // The inode number in the record spares a stat for nearly every other entry. It is unique
        // only within one file system, so the full identity is compared afterwards.
        if (d->d_ino != id.ino || fstatat(dirfd(dir.get()), d->d_name, &st, 0) != 0) continue;
        if (S_ISDIR(st.st_mode) && FileId::of(st) == id) return std::string(d->d_name);
    }
    return std::nullopt;
}

bool exists(const std::string& host_dir, const std::string& name)
{
    struct stat st;
    // An empty name would test the directory itself, and a slash would reach outside it. Links are
    // not followed, so a dangling one still counts as an entry.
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

// For example, c:docs\\a.txt gives drive 3, not absolute, with the parts docs and a.txt; the empty
// part between the two separators is dropped.
DosPath parse_dos_path(std::string_view path)
{
    DosPath p;
    if (path.size() >= 2 && path[1] == ':') {
        auto c = static_cast<unsigned char>(fold_char(static_cast<unsigned char>(path[0])));
        // A character that is no letter gives -1, which drive_of finds unmapped; 0 is kept for a
        // path without a drive.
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

// The host's working directory may be too deep or not searchable, so parts are dropped from its
// end until change_directory accepts it. The loop ends at the latest with no parts left, as the
// root always passes both checks there.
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
            // Climbing above the drive's root fails the whole walk instead of staying at the root.
            if (at.empty()) return std::nullopt;
            at.pop_back();
            continue;
        }
        if (has_wildcards(part)) return std::nullopt;
        std::string dir = host_path(drive, at);
        // The host's own spelling is what goes into the result, since the next part's host path is
        // built from it.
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
        if (const DirEntry* e = listing->find(name)) return std::string(e->host);
        // A complete listing settles the matter; only a missing or partial one leads to the
        // attempts below.
        if (listing->complete()) return std::nullopt;
    }
    // The directory cannot be (wholly) read; the entry may lie beyond the failure. A name handed
    // out before still names its own host entry, and no other.
    if (std::shared_ptr<DirectoryNames> names = cache.names(host_dir)) {
        std::string key = fold(name);
        // A name that was handed out stops here even if its entry is gone; tried as a host name,
        // it could reach a different file.
        if (names->taken(key)) {
            std::optional<std::string_view> host = names->host_of(key);
            if (host && exists(host_dir, std::string(*host))) return std::string(*host);
            return std::nullopt;
        }
    }
    // Other names can only be tried as the host's own.
    std::string utf8 = cp850_to_utf8(name);
    // Tried as given, then as UTF-8, then with A to Z lowered, so READ.ME can still reach a host
    // file read.me.
    for (const std::string& candidate : {std::string(name), utf8, lower_ascii(utf8)}) {
        if (exists(host_dir, candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> FileSystem::listed_name(const std::string& host_dir, const std::string& host_name)
{
    if (std::shared_ptr<const DirectoryListing> listing = cache.get(host_dir)) {
        if (const DirEntry* e = listing->find_host(host_name)) {
            // Once shown, the name must stay with this entry when the directory is read again.
            listing->hand_out(*e);
            return std::string(e->dos.view());
        }
    }
    return std::nullopt;
}

std::string FileSystem::dos_name(const std::string& host_dir, const std::string& host_name)
{
    if (std::optional<std::string> name = listed_name(host_dir, host_name)) return *name;
    // Not in a listing (the directory cannot be read): a name that no other entry was given.
    if (std::shared_ptr<DirectoryNames> names = cache.names(host_dir))
        return names->hand_out_unlisted(host_name);
    return dos_name_alone(host_name);
}

// Two paths grow side by side: the result from DOS names, and `dir` from host names, because each
// part's DOS name must be asked of its own parent.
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

// Counts the leading parts whose DOS text stays below kCurrentDirectoryBytes. Names of 4 and 8
// characters come to 4 + 1 + 8 = 13 with the separator. Asking for the names also hands them out.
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

// Both checks come before the first write, so a refused change leaves the drive as it was.
USHORT FileSystem::change_directory(int drive, std::vector<std::string> parts)
{
    if (parts_that_fit(drive, parts) < parts.size()) return ERROR_FILENAME_EXCED_RANGE;
    if (!parts.empty() && !searchable(host_path(drive, parts))) return ERROR_ACCESS_DENIED;
    Drive& d = drives.drive(drive);
    // Taken before `parts` is moved from; the shown form is then built from the stored copy.
    d.ids = ids_of(drive, parts);
    d.cwd = std::move(parts);
    d.shown = dos_directory(drive, d.cwd);
    return NO_ERROR;
}

// Stops at the first part that leads to no directory. The result is then shorter than `parts`,
// which follow_current takes to mean that renames cannot be followed.
std::vector<FileId> FileSystem::ids_of(int drive, const std::vector<std::string>& parts) const
{
    std::vector<FileId> ids;
    std::string dir = drives.drive(drive).root;
    for (const std::string& part : parts) {
        dir = join_host_path(dir, {part}, 1);
        std::optional<FileId> id = directory_id(dir);
        if (!id) break;
        ids.push_back(*id);
    }
    return ids;
}

// The answer of follow_current is ignored on purpose of the walk: a directory that is gone keeps
// its old parts, so ".." still climbs out of it.
const std::vector<std::string>& FileSystem::current_parts(int drive)
{
    follow_current(drive);
    return drives.drive(drive).cwd;
}

bool FileSystem::follow_current(int drive)
{
    Drive& d = drives.drive(drive);
    if (d.cwd.empty()) return true;
    std::optional<FileId> at = directory_id(host_path(drive, d.cwd));
    // Either there are no full identities to compare, or the path still leads to the same
    // directory.
    if (d.ids.size() != d.cwd.size() || at == d.ids.back()) return at.has_value();
    // Tried before accepting what is now at the path: if WORK was renamed to OLD and a new WORK
    // made, the current directory becomes OLD. The identities stay right, as a rename does not
    // change them.
    if (std::optional<std::vector<std::string>> renamed = renamed_to(drive)) {
        d.cwd = std::move(*renamed);
        return true;
    }
    if (at) d.ids = ids_of(drive, d.cwd);  // another directory was made at its path
    return at.has_value();
}

// The current directory's parts after renames on the host: each part that no longer leads to the
// directory it led to is looked for under another name in the same parent. nullopt when one is
// not there (removed, or moved elsewhere), or the result is too deep for the directory query or
// may not be searched.
std::optional<std::vector<std::string>> FileSystem::renamed_to(int drive)
{
    const Drive& d = drives.drive(drive);
    std::vector<std::string> parts;
    std::string dir = d.root;
    for (size_t i = 0; i < d.cwd.size(); ++i) {
        std::string name = d.cwd[i];
        // A path that leads nowhere has no identity and so also counts as different. The index
        // relies on follow_current having checked that ids and cwd are equally long.
        if (directory_id(join_host_path(dir, {name}, 1)) != d.ids[i]) {
            // `dir` already carries the new names of the parts above, so renames at several levels
            // are found from the top down.
            std::optional<std::string> now = entry_with_id(dir, d.ids[i]);
            if (!now) return std::nullopt;
            name = std::move(*now);
        }
        dir = join_host_path(dir, {name}, 1);
        parts.push_back(std::move(name));
    }
    if (parts_that_fit(drive, parts) < parts.size() || !searchable(dir)) return std::nullopt;
    return parts;
}

std::string FileSystem::current_directory(int drive)
{
    Drive& d = drives.drive(drive);
    if (follow_current(drive)) {
        std::string dir = dos_directory(drive, d.cwd);
        // If the directory is gone or its text has become too long, the last form that fitted is
        // returned.
        if (dir.size() < kCurrentDirectoryBytes) d.shown = std::move(dir);
    }
    return d.shown;
}

}  // namespace lx::dos
