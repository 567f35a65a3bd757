// LANTORIX_DRIVES and the working directory, as "SETTING\nCWD", over a small tree that the process
// is in while the setting is read (relative directories in it are taken from there). Whatever the
// setting: at least one drive is mapped and current, every root is a canonical directory, only the
// current drive has a directory below its root, and that directory lies inside the root, is one the
// directory query returns whole, and is the working directory or its deepest ancestor that fits
// when the working directory lies inside a drive.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_state.h"
#include "platform/dos/testing.h"
#include "tests/support/host_tree.h"

namespace {

struct FreeDeleter {
    void operator()(char* p) const { free(p); }
};

std::string canonical(const std::string& path)
{
    std::unique_ptr<char, FreeDeleter> real(realpath(path.c_str(), nullptr));
    return real ? std::string(real.get()) : std::string();
}

std::string canonical_directory(const std::string& path)
{
    struct stat st;
    std::string real = canonical(path);
    return !real.empty() && stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? real : std::string();
}

// Whether `path` is `root` or lies below it, by whole parts.
bool within(std::string_view path, std::string_view root)
{
    if (root == "/") return !path.empty() && path.front() == '/';
    return path.substr(0, root.size()) == root && (path.size() == root.size() || path[root.size()] == '/');
}

// Made once, removed when the process ends.
struct Tree : lx::test::HostTree {
    Tree()
    {
        for (const char* dir : {"c/pics/old/", "b/art/", "c/Long Directory Name/x/",
                                "c/dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/eeeeeeee.e64/deeper/",
                                "c/dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/eeeeeee.e63/"})
            add(dir);
        add("c/file.bmp", "x");
        link("/", "c/up");
        link("../b", "c/tob");
    }
};

const lx::test::HostTree& tree()
{
    static Tree t;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In the tree for the setting's relative directories; back afterwards, so that the fuzzer's
    // own relative paths still hold.
    static int outside = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (outside < 0 || chdir(tree().root().c_str()) != 0) abort();
    struct Back {
        ~Back()
        {
            if (fchdir(outside) != 0) abort();
        }
    } back;
    std::string input(reinterpret_cast<const char*>(data), size);
    input.resize(strnlen(input.c_str(), input.size()));
    size_t newline = input.find('\n');
    std::string setting = input.substr(0, newline);
    std::string cwd = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    lx::dos::reset_for_tests(setting, cwd);

    lx::dos::FileSystem& fs = lx::dos::state().fs;
    int current = fs.drives.current();
    if (!fs.drives.mapped(current) || fs.drives.map() == 0) __builtin_trap();
    for (int d = 1; d <= 26; ++d) {
        if (!fs.drives.mapped(d)) continue;
        const std::string& root = fs.drives.drive(d).root;
        if (canonical(root) != root) __builtin_trap();
        if (d != current && !fs.drives.drive(d).cwd.empty()) __builtin_trap();
    }

    char dir[lx::dos::kCurrentDirectoryBytes];
    USHORT cb = sizeof dir;
    if (DosQCurDir(0, dir, &cb) != 0) __builtin_trap();
    const std::vector<std::string>& parts = fs.drives.drive(current).cwd;
    std::string host = fs.host_path(current, parts);
    if (!within(host, fs.drives.drive(current).root)) __builtin_trap();
    std::string real_cwd = cwd.empty() ? std::string() : canonical_directory(cwd);
    if (!parts.empty() && !within(real_cwd, host)) __builtin_trap();
    // Below a working directory's deepest ancestor that fits, the next one would not fit.
    if (!real_cwd.empty() && host != real_cwd && within(real_cwd, host)) {
        std::string rest = real_cwd.substr(host == "/" ? 1 : host.size() + 1);
        std::vector<std::string> deeper = parts;
        deeper.push_back(rest.substr(0, rest.find('/')));
        if (fs.parts_that_fit(current, deeper) == deeper.size()) __builtin_trap();
    }
    return 0;
}
