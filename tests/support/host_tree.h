// A temporary host directory for file-system tests, removed with its contents at the end.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lx::test {

class HostTree {
public:
    HostTree()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lx-dos-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = std::filesystem::canonical(pattern).string();
    }
    ~HostTree()
    {
        std::error_code ec;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root_, ec);
    }
    HostTree(const HostTree&) = delete;
    HostTree& operator=(const HostTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

    // "a/b/" makes directories; "a/b.bmp" a file holding `bytes`.
    void add(std::string_view relative, std::string_view bytes = {}) const
    {
        std::filesystem::path p = path(relative);
        if (relative.back() == '/') {
            std::filesystem::create_directories(p);
            return;
        }
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void link(std::string_view target, std::string_view relative) const
    {
        std::filesystem::create_symlink(target, path(relative));
    }
    void fifo(std::string_view relative) const
    {
        if (mkfifo(path(relative).c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
    }

private:
    std::string root_;
};

}  // namespace lx::test
