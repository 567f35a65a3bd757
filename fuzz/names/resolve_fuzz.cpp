// Names typed or given on the command line: the resolver keeps to its 80-byte output whatever
// the input, and the current directory stays inside the drives.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "filesel/resolve.h"
#include "fuzz/common/resolve_guard.h"
#include "platform/dos/testing.h"

namespace {

std::string g_root;

void make_tree()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lx-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    g_root = pattern;
    for (const char* dir : {"c/pics/old", "c/Long Directory Name/deeper",
                            "c/dddddddd.dd1/dddddddd.dd2/dddddddd.dd3", "b/art"}) {
        std::filesystem::create_directories(g_root + "/" + dir);
    }
    std::filesystem::create_directories(g_root +
                                        "/c/dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/ddddddddd");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_root.empty()) {
        make_tree();
        atexit([] { std::filesystem::remove_all(g_root); });
    }
    lx::dos::reset_for_tests("C=" + g_root + "/c;B=" + g_root + "/b", g_root + "/c/pics");

    // Inputs are zero-terminated strings of up to 79 characters in the dialog; any length from
    // the command line.
    std::string out;
    lx::fuzz::resolve_guarded(std::string(reinterpret_cast<const char*>(data), size), &out);

    char dir[64];
    USHORT cb = sizeof dir;
    DosQCurDir(0, dir, &cb);
    if (strnlen(dir, sizeof dir) == sizeof dir) __builtin_trap();
    return 0;
}
