// The identity of a host file or directory: its device and inode, the same whatever path leads
// to it, and kept when it is renamed.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace lx::dos {

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
    static FileId of(const struct stat& st) { return {st.st_dev, st.st_ino}; }
};

struct FileIdHash {
    size_t operator()(const FileId& id) const { return std::hash<ino_t>{}(id.ino) * 31 + id.dev; }
};

// The identity of the directory at `host_path`; nullopt when there is none.
inline std::optional<FileId> directory_id(const std::string& host_path)
{
    struct stat st;
    if (stat(host_path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FileId::of(st);
}

}  // namespace lx::dos
