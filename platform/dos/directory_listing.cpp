#include "platform/dos/directory_listing.h"

#include <algorithm>
#include <unordered_set>

#include "platform/cp850.h"
#include "platform/dos/names.h"

namespace lx::dos {
namespace {

// The host name in code page 850, folded; empty when the code page cannot write it.
std::string folded_host_name(std::string_view host)
{
    bool complete = false;
    std::string cp850 = utf8_to_cp850(host, &complete);
    return complete ? fold(cp850) : std::string();
}

}  // namespace

std::string dos_name_alone(std::string_view host_name)
{
    std::string folded = folded_host_name(host_name);
    return !folded.empty() && is_valid_83(folded) ? folded : make_alias(host_name, 0);
}

DirectoryListing::DirectoryListing(std::vector<HostEntry> host_entries)
{
    std::sort(host_entries.begin(), host_entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });

    std::vector<std::string> folded;
    folded.reserve(host_entries.size());
    std::unordered_map<std::string_view, int> same_fold;
    same_fold.reserve(host_entries.size());
    for (const HostEntry& e : host_entries) folded.push_back(folded_host_name(e.name));
    for (const std::string& f : folded) {
        if (!f.empty()) ++same_fold[f];
    }

    // Valid 8.3 names unique without regard to case keep themselves; every other name gets an
    // alias that none of those and no earlier alias has.
    entries_.reserve(host_entries.size());
    std::unordered_set<std::string> taken;
    taken.reserve(host_entries.size());
    std::vector<size_t> needs_alias;
    for (size_t i = 0; i < host_entries.size(); ++i) {
        DirEntry e{std::move(host_entries[i].name), {}, host_entries[i].type};
        if (!folded[i].empty() && is_valid_83(folded[i]) && same_fold[folded[i]] == 1) {
            e.dos = folded[i];
            taken.insert(e.dos);
        } else {
            needs_alias.push_back(i);
        }
        entries_.push_back(std::move(e));
    }
    for (size_t i : needs_alias) {
        DirEntry& e = entries_[i];
        AliasMaker maker(e.host);
        for (unsigned salt = 0;; ++salt) {
            e.dos = maker.alias(salt);
            if (taken.insert(e.dos).second) break;
        }
    }

    by_dos_.reserve(entries_.size());
    by_host_.reserve(entries_.size());
    by_host_folded_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        by_dos_.emplace(entries_[i].dos, i);
        by_host_.emplace(entries_[i].host, i);
        if (!folded[i].empty()) by_host_folded_.emplace(std::move(folded[i]), i);
    }
}

const DirEntry* DirectoryListing::find(std::string_view name) const
{
    std::string key = fold(name);
    if (auto it = by_dos_.find(key); it != by_dos_.end()) return &entries_[it->second];
    if (auto it = by_host_.find(std::string(name)); it != by_host_.end()) return &entries_[it->second];
    if (auto it = by_host_folded_.find(key); it != by_host_folded_.end()) return &entries_[it->second];
    // A query in UTF-8 that differs from the host name in case (an upper-cased argument).
    bool complete = false;
    key = fold(utf8_to_cp850(name, &complete));
    if (!complete) return nullptr;
    auto it = by_host_folded_.find(key);
    return it != by_host_folded_.end() ? &entries_[it->second] : nullptr;
}

}  // namespace lx::dos
