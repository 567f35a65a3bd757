// A command-line argument through the start-up's rewrite of host paths and main's resolution,
// over drives C and B mapped into a small tree (hostile names, directories around the depth the
// directory query can return, links). An argument that begins with one '/' is a host path inside
// the tree, one with two a host path from the host's root; anything else stands as it is.
//
// Whatever the argument: an argument without '/' is left alone; a rewritten host path inside a
// drive begins with that drive; the current directory is one the query returns whole; a full path
// that the resolver writes names the current drive and directory (the place the lists show), and
// for an argument naming an existing file inside a drive it opens that very file.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "filesel/resolve.h"
#include "fuzz/common/resolve_guard.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/host_args.h"
#include "platform/dos/testing.h"
#include "tests/support/host_tree.h"

namespace {

// Made once, removed when the process ends.
struct Tree : lx::test::HostTree {
    Tree()
    {
        const std::string four = "c/dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4";
        for (const std::string& dir :
             {std::string("c/pics/old/"), std::string("b/art/"), std::string("c/Long Directory Name/x/"),
              four + "/eeeeee.e62/", four + "/eeeeeee.e63/", four + "/eeeeeeee.e64/deeper/"})
            add(dir);
        for (const std::string& file :
             {std::string("c/pics/cat.bmp"), std::string("c/pics/Cat.BMP"), std::string("c/pics/a\\b.bmp"),
              std::string("c/pics/caf\xc3\xa9.bmp"), std::string("c/My Picture.bmp"), four + "/x.bmp",
              four + "/eeeeeee.e63/x.bmp", four + "/eeeeeeee.e64/x.bmp", std::string("b/art/x.bmp")})
            add(file, file);
        link("/", "c/up");
        link("../b/art", "c/art");
    }
};

const lx::test::HostTree& tree()
{
    static Tree t;
    return t;
}

bool same_file(const char* dos_name, const struct stat& host)
{
    HFILE hf = 0;
    USHORT action = 0;
    if (DosOpen(dos_name, &hf, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, 0))
        return false;
    struct stat opened;
    bool same = fstat(lx::dos::state().files.fd(hf), &opened) == 0 && opened.st_dev == host.st_dev &&
                opened.st_ino == host.st_ino;
    DosClose(hf);
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& root = tree().root();
    lx::dos::reset_for_tests("C=" + root + "/c;B=" + root + "/b", root + "/c/pics");

    std::string arg(reinterpret_cast<const char*>(data), size);
    arg.resize(strnlen(arg.c_str(), arg.size()));
    if (arg.rfind("//", 0) == 0)
        arg.erase(0, 1);
    else if (!arg.empty() && arg[0] == '/')
        arg = root + arg;
    if (arg.empty()) return 0;

    auto form = lx::dos::drive_form_of_argument(arg);
    if (arg.find('/') == std::string::npos && form) __builtin_trap();
    // Inside a drive by its text: ".." is taken by the text too, so it may climb into another.
    bool inside = (arg.rfind(root + "/c/", 0) == 0 || arg.rfind(root + "/b/", 0) == 0) &&
                  arg.find("/..") == std::string::npos;
    if (inside) {
        char letter = arg[root.size() + 1] == 'c' ? 'C' : 'B';
        if (!form || form->size() < 3 || (*form)[0] != letter || (*form)[1] != ':' || (*form)[2] != '\\')
            __builtin_trap();
    }

    std::string out;
    USHORT result = lx::fuzz::resolve_guarded(form ? *form : arg, &out);
    std::string here = lx::test::current_directory();
    if (here.empty()) __builtin_trap();  // the query must return every current directory whole
    if (result != RESOLVE_FILE) return 0;

    // Behind a leading backslash a name is taken in the root; otherwise in the current directory.
    size_t last = out.rfind('\\');
    std::string dir = out.substr(0, last == 2 ? 3 : last);
    if (dir != here) __builtin_trap();

    struct stat host;
    if (inside && arg.back() != '/' && stat(arg.c_str(), &host) == 0 && S_ISREG(host.st_mode) &&
        !same_file(out.c_str(), host))
        __builtin_trap();
    return 0;
}
