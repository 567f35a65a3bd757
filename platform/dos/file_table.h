// Open files behind 16-bit handles, and the owners of host descriptors and directory streams.
#pragma once

#include <dirent.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/os2.h"

namespace lx::dos {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

class FileTable {
public:
    static constexpr HFILE kFirstHandle = 3;  // 0 to 2 are the standard handles, never ours
    static constexpr size_t kMaxOpen = 250;

    // The new handle; nullopt when the table is full.
    std::optional<HFILE> add(UniqueFd fd);
    // The host descriptor of a handle; -1 for one that names no open file.
    int fd(HFILE hf) const;
    bool close(HFILE hf);

private:
    std::vector<UniqueFd> files_;  // index = handle - kFirstHandle
};

}  // namespace lx::dos
