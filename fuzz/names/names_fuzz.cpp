// Host names and patterns from outside: every listing of arbitrary names shows each entry under
// a valid, unique 8.3 name that finds it again, and no input upsets the matchers.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp850.h"
#include "platform/dos/directory_listing.h"
#include "platform/dos/file_system.h"
#include "platform/dos/names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);

    // Names separated by '/', as they could stand in a host directory.
    std::vector<lx::dos::HostEntry> entries;
    std::set<std::string> unique;
    for (size_t start = 0; start <= input.size();) {
        size_t slash = input.find('/', start);
        std::string name(
            input.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (!name.empty() && name != "." && name != ".." && name.find('\0') == std::string::npos &&
            unique.insert(name).second)
            entries.push_back({name, 0});
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    lx::dos::DirectoryListing listing(entries);
    std::set<std::string> shown;
    for (const lx::dos::DirEntry& e : listing.entries()) {
        if (!lx::dos::is_valid_83(e.dos) || !shown.insert(e.dos).second) __builtin_trap();
        if (listing.find(e.dos) != &e || listing.find_host(e.host) != &e) __builtin_trap();
        if (!listing.find(e.host)) __builtin_trap();
    }

    // The whole input as a pattern, a path and text.
    for (const lx::dos::DirEntry& e : listing.entries()) lx::dos::wildcard_match(lx::dos::fold(input), e.dos);
    lx::dos::parse_dos_path(input);
    bool complete = false;
    std::string cp850 = lx::utf8_to_cp850(input, &complete);
    if (complete && lx::utf8_to_cp850(lx::cp850_to_utf8(cp850)) != cp850) __builtin_trap();
    if (lx::utf8_to_cp850(lx::cp850_to_utf8(input)) != input) __builtin_trap();
    return 0;
}
