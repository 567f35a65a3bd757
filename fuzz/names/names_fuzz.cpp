// Host names and patterns from outside: every listing of arbitrary names shows each entry under
// a valid, unique 8.3 name that finds it again, and no input upsets the matchers. Read again after
// some entries went and case twins came, the directory keeps every name it handed out on its
// entry, and a name whose entry went finds nothing; also when its names were kept in compact form
// only in between (for an input of odd length).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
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
    auto names = std::make_shared<lx::dos::DirectoryNames>();
    auto check = [&names](const lx::dos::DirectoryListing& listing) {
        std::set<std::string> shown;
        for (const lx::dos::DirEntry& e : listing.entries()) {
            if (!lx::dos::is_valid_83(e.dos) || !shown.insert(std::string(e.dos.view())).second)
                __builtin_trap();
            if (listing.find(e.dos) != &e || listing.find_host(e.host) != &e) __builtin_trap();
            // A host name finds an entry, unless it is the name of one that went.
            if (!listing.find(e.host) && !names->taken(lx::dos::fold(e.host))) __builtin_trap();
        }
    };
    lx::dos::DirectoryListing listing(entries, names);
    names->adopt(listing);
    check(listing);

    // Every other entry is shown; every third goes; each name's upper-cased twin comes.
    std::map<std::string, std::string> handed_out;
    std::vector<lx::dos::HostEntry> later;
    std::set<std::string> later_names;
    for (size_t i = 0; i < listing.entries().size(); ++i) {
        const lx::dos::DirEntry& e = listing.entries()[i];
        if (i % 2 == 0) {
            listing.hand_out(e);
            handed_out[std::string(e.host)] = e.dos.view();
        }
        std::string host(e.host);
        if (i % 3 != 0 && later_names.insert(host).second) later.push_back({host, 0});
        std::string twin = lx::dos::fold(e.host);
        if (later_names.insert(twin).second) later.push_back({twin, 0});
    }
    if (input.size() % 2) {
        names->release(listing);
        names->forget();
    }
    lx::dos::DirectoryListing again(later, names);
    names->adopt(again);
    check(again);
    for (const auto& [host, dos] : handed_out) {
        const lx::dos::DirEntry* e = again.find_host(host);
        if (e ? e->dos != dos : again.find(dos) != nullptr) __builtin_trap();
    }

    // The whole input as a pattern, a path and text.
    for (const lx::dos::DirEntry& e : again.entries()) lx::dos::wildcard_match(lx::dos::fold(input), e.dos);
    lx::dos::parse_dos_path(input);
    bool complete = false;
    std::string cp850 = lx::utf8_to_cp850(input, &complete);
    if (complete && lx::utf8_to_cp850(lx::cp850_to_utf8(cp850)) != cp850) __builtin_trap();
    if (lx::utf8_to_cp850(lx::cp850_to_utf8(input)) != input) __builtin_trap();
    return 0;
}
