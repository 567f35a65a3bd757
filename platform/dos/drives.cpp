/*
 * Turns the drive setting into a table of canonical host roots, picks the starting drive and
 * directory from the host's working directory, and translates host paths back to a drive and the
 * parts below its root. Drives are numbered 1 to 26 and stored at the number minus one; a root
 * that is not empty marks a drive as mapped. The constructor fills the roots first, since
 * drive_holding() searches them to place the working directory. Paths are compared as lists of
 * parts, not as text.
 */
#include "platform/dos/drives.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

namespace lx::dos {
namespace {

// realpath() with a null buffer allocates its result with malloc, so it must go back through free,
// not delete.
struct FreeDeleter {
    void operator()(char* p) const { free(p); }
};

// The canonical form of an existing directory; empty when it is none.
std::string canonical_directory(const std::string& path)
{
    std::unique_ptr<char, FreeDeleter> real(realpath(path.c_str(), nullptr));
    struct stat st;
    if (!real || stat(real.get(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return real.get();
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

void complain(std::string_view entry, const char* why)
{
    fprintf(stderr, "lantorix: LANTORIX_DRIVES entry \"%.*s\" ignored: %s\n", static_cast<int>(entry.size()),
            entry.data(), why);
}

}  // namespace

std::vector<std::string> split_host_path(std::string_view path)
{
    std::vector<std::string> parts;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." at the root is dropped: "/a/../../b//c" gives b and c.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }
    return parts;
}

std::string join_host_path(const std::string& root, const std::vector<std::string>& parts, size_t count)
{
    std::string path = root;
    for (size_t i = 0; i < count && i < parts.size(); ++i) {
        // A root of "/" already ends in a slash and gets no second one.
        if (path.empty() || path.back() != '/') path += '/';
        path += parts[i];
    }
    return path;
}

Drives::Drives(std::string_view setting, std::string_view host_cwd)
{
    const std::string_view setting_given = setting;
    while (!setting.empty()) {
        size_t semi = setting.find(';');
        std::string_view entry = trim(setting.substr(0, semi));
        // Moves on before the checks, since a refused entry leaves through continue and would
        // otherwise be met again for ever.
        setting = semi == std::string_view::npos ? std::string_view() : setting.substr(semi + 1);
        if (entry.empty()) continue;
        size_t eq = entry.find('=');
        std::string_view letter = eq == std::string_view::npos ? entry : trim(entry.substr(0, eq));
        std::string_view dir = eq == std::string_view::npos ? std::string_view() : trim(entry.substr(eq + 1));
        if (eq == std::string_view::npos || letter.size() != 1 || dir.empty()) {
            complain(entry, "expected LETTER=HOSTDIR");
            continue;
        }
        char c = letter[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') {
            complain(entry, "the drive must be a letter A to Z");
            continue;
        }
        int d = c - 'A' + 1;
        // The first good entry for a letter wins; one refused for its directory leaves the letter
        // free for a later entry.
        if (mapped(d)) {
            complain(entry, "the drive is already mapped");
            continue;
        }
        std::string root = canonical_directory(std::string(dir));
        if (root.empty()) {
            complain(entry, "no such directory");
            continue;
        }
        drives_[d - 1].root = root;
        order_.push_back(d);
    }
    if (order_.empty()) {
        if (!trim(setting_given).empty())
            fprintf(stderr, "lantorix: LANTORIX_DRIVES maps no drive; C: is the host's root\n");
        // Index 2 is drive 3, C:. With it at least one drive is mapped, which order_.front() below
        // relies on.
        drives_[2].root.assign(1, '/');
        order_.push_back(3);
    }

    std::vector<std::string> parts;
    std::string cwd = host_cwd.empty() ? std::string() : canonical_directory(std::string(host_cwd));
    int holder = cwd.empty() ? 0 : drive_holding(cwd, &parts);
    if (holder) {
        current_ = holder;
        drives_[holder - 1].cwd = std::move(parts);
    } else {
        current_ = order_.front();
    }
}

uint32_t Drives::map() const
{
    uint32_t bits = 0;
    for (int d = 1; d <= 26; ++d) {
        // Bit 0 is A:, so C: and E: mapped give 4 + 16 = 20.
        if (mapped(d)) bits |= 1u << (d - 1);
    }
    return bits;
}

bool Drives::select(int drive)
{
    if (!mapped(drive)) return false;
    current_ = drive;
    return true;
}

int Drives::drive_holding(std::string_view host_path, std::vector<std::string>* parts) const
{
    std::vector<std::string> path = split_host_path(host_path);
    int best = 0;
    size_t best_depth = 0;
    for (int d : order_) {
        std::vector<std::string> root = split_host_path(drives_[d - 1].root);
        // The first size test also keeps std::equal() from reading past the end of path. best is
        // tested because a root of "/" has depth 0; at equal depth the earlier mapping stays. With
        // C: at / and D: at /home/u, /home/u/src gives D: and src.
        if (root.size() > path.size() || (best && root.size() <= best_depth)) continue;
        if (!std::equal(root.begin(), root.end(), path.begin())) continue;
        best = d;
        best_depth = root.size();
    }
    if (best && parts) parts->assign(path.begin() + static_cast<long>(best_depth), path.end());
    return best;
}

}  // namespace lx::dos
