// Small helpers of the file-system tests: the drive map, the names a search delivers, aliases with
// their hash unknown, host names whose aliases collide, and checks run without privileges.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/names.h"
#include "platform/os2.h"

namespace lx::test {

inline ULONG drive_map()
{
    USHORT drive = 0;
    ULONG map = 0;
    DosQCurDisk(&drive, &map);
    return map;
}

// The names a search of `pattern` delivers, in order.
inline std::vector<std::string> search(const char* pattern, USHORT attributes = 0)
{
    std::vector<std::string> names;
    HDIR hdir = HDIR_SYSTEM;
    USHORT count = 1;
    FILEFINDBUF buf;
    DosFindFirst(pattern, &hdir, attributes, &buf, sizeof buf, &count, 0);
    for (; count; DosFindNext(hdir, &buf, sizeof buf, &count)) names.push_back(buf.achName);
    return names;
}

// `pattern` with '#' standing for one hash character of an alias (0-9, A-Z).
inline bool like(std::string_view pattern, std::string_view text)
{
    if (pattern.size() != text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool hash_char = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        if (pattern[i] == '#' ? !hash_char : pattern[i] != c) return false;
    }
    return true;
}

// The first `count` host names made from `format` and a number whose first aliases are all the
// same, in host-name order: names of a screenshot folder that collide.
inline std::vector<std::string> colliding(const char* format, size_t count)
{
    std::map<std::string, std::vector<std::string>> by_alias;
    char host[64];
    for (int i = 0;; ++i) {
        std::snprintf(host, sizeof host, format, i);
        std::vector<std::string>& same = by_alias[lx::dos::make_alias(host, 0)];
        same.push_back(host);
        if (same.size() == count) return same;
    }
}

// The uid and gid that as_unprivileged runs its check as, when this process is root.
inline constexpr uid_t kUnprivileged = 65534;

// Runs `check` as a user without privileges (in a child, when this process is root), so that
// permissions apply; returns what it reports, "" for success.
inline std::string as_unprivileged(const std::function<std::string()>& check)
{
    if (geteuid() != 0) return check();
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string report =
            setgid(kUnprivileged) == 0 && setuid(kUnprivileged) == 0 ? check() : "cannot drop privileges";
        ssize_t written = write(fds[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "the check did not finish: " + report;
}

}  // namespace lx::test
