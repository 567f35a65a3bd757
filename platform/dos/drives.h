// Drive letters mapped onto host directories, the current drive and each drive's current
// directory (kept as the host names of its parts below the drive's root).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_id.h"

namespace lx::dos {

struct Drive {
    std::string root;              // canonical host directory; empty when not mapped
    std::vector<std::string> cwd;  // host names below the root
    std::vector<FileId> ids;       // of each part of cwd when it became current: renames are followed
    std::string shown;             // the drive form the directory query gave for it last
};

class Drives {
public:
    // `setting`: "LETTER=HOSTDIR;..." (empty: drive C is the host's root). Malformed entries are
    // reported on standard error and ignored. `host_cwd` picks the current drive and directory.
    Drives(std::string_view setting, std::string_view host_cwd);

    bool mapped(int drive) const { return drive >= 1 && drive <= 26 && !drives_[drive - 1].root.empty(); }
    int current() const { return current_; }
    uint32_t map() const;
    Drive& drive(int drive) { return drives_[drive - 1]; }
    const Drive& drive(int drive) const { return drives_[drive - 1]; }
    bool select(int drive);

    // The drive whose root holds `host_path` (canonical, absolute), longest root first, with the
    // host names below it; drive 0 when none holds it.
    int drive_holding(std::string_view host_path, std::vector<std::string>* parts) const;

private:
    std::array<Drive, 26> drives_;
    std::vector<int> order_;  // mapped letters in the order they were given
    int current_ = 0;
};

// Splits an absolute host path into its parts, dropping empty ones and ".", resolving "..".
std::vector<std::string> split_host_path(std::string_view path);
std::string join_host_path(const std::string& root, const std::vector<std::string>& parts, size_t count);

}  // namespace lx::dos
