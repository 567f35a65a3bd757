// A temporary host directory for tests, removed with its contents at the end, and the drives that
// the file-system services map over it. The root is /tmp/lxXXXXXX: an 8.3 name, so that under the
// default mapping (C: is the host's root) a path below it has a known drive form.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/testing.h"
#include "platform/os2.h"

namespace lx::test {

class HostTree {
public:
    HostTree()
    {
        char pattern[] = "/tmp/lxXXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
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
        if (!relative.empty() && relative.back() == '/') {
            std::filesystem::create_directories(p);
            return;
        }
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void add(std::initializer_list<std::string_view> relatives) const
    {
        for (std::string_view r : relatives) add(r);
    }
    void link(std::string_view target, std::string_view relative) const
    {
        std::filesystem::create_symlink(target, path(relative));
    }
    void fifo(std::string_view relative) const
    {
        if (mkfifo(path(relative).c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
    }

    // A drive setting with the roots below the tree: "A=a;C=c" maps A: to <root>/a, C: to <root>/c.
    std::string drives(std::string_view below) const
    {
        std::string setting;
        while (!below.empty()) {
            size_t end = below.find(';');
            std::string_view entry = below.substr(0, end);
            setting.append(entry.substr(0, 2));
            setting += path(entry.substr(2));
            setting += ';';
            below = end == std::string_view::npos ? std::string_view{} : below.substr(end + 1);
        }
        return setting;
    }
    // The file-system services afresh on those drives, started in the directory `cwd` below the tree.
    void start_in(std::string_view below, std::string_view cwd) const
    {
        lx::dos::reset_for_tests(drives(below), path(cwd));
    }
    // A path below the tree in the drive form of the default mapping: "C:\TMP\LX4K2QAB\PICS".
    std::string dos(std::string_view relative = {}) const
    {
        std::string s = "C:" + root_ + (relative.empty() ? "" : "/" + std::string(relative));
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return c == '/' ? '\\' : static_cast<char>(std::toupper(c)); });
        return s;
    }

    // The files and directories below the tree that this process holds open, from /proc/self/fd.
    std::vector<std::string> open_below() const
    {
        std::vector<std::string> open;
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
            if (!ec && (target == root_ || target.rfind(root_ + "/", 0) == 0)) open.push_back(target);
        }
        return open;
    }

private:
    std::string root_;
};

// The current drive and directory, as "C:\PICS"; "" when the directory query fails.
inline std::string current_directory()
{
    USHORT drive = 0;
    ULONG map = 0;
    char dir[lx::dos::kCurrentDirectoryBytes];
    USHORT cb = sizeof dir;
    DosQCurDisk(&drive, &map);
    if (DosQCurDir(0, dir, &cb) != 0) return "";
    return std::string{static_cast<char>('@' + drive), ':', '\\'} + dir;
}

// The first 256 bytes of the file that a name in the drive form opens; "" when it does not open.
inline std::string file_contents(const std::string& name)
{
    HFILE hf = 0;
    USHORT action = 0;
    if (DosOpen(name.c_str(), &hf, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, 0))
        return "";
    char buffer[256];
    USHORT got = 0;
    DosRead(hf, buffer, sizeof buffer, &got);
    DosClose(hf);
    return std::string(buffer, got);
}

}  // namespace lx::test
