#include "platform/dos/directory_listing.h"

#include <algorithm>

#include "platform/cp850.h"
#include "platform/dos/names.h"

namespace lx::dos {
namespace {

// The host name in code page 850, folded; empty when the code page cannot write it.
std::string folded_host_name(std::string_view host)
{
    // ASCII is the same in both: most names need no decoding.
    if (std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return fold(host);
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

namespace {

std::string_view dos_of(const void* listing, uint32_t i)
{
    return static_cast<const DirectoryListing*>(listing)->entries()[i].dos;
}
std::string_view host_of(const void* listing, uint32_t i)
{
    return static_cast<const DirectoryListing*>(listing)->entries()[i].host;
}

}  // namespace

std::string_view DirectoryListing::folded_of(const void* listing, uint32_t i)
{
    return static_cast<const DirectoryListing*>(listing)->folded(i);
}

DirectoryListing::DirectoryListing(std::vector<HostEntry> host_entries, std::shared_ptr<DirectoryNames> names,
                                   bool complete)
    : names_(names ? std::move(names) : std::make_shared<DirectoryNames>()),
      complete_(complete),
      by_dos_(this, dos_of),
      by_host_(this, host_of),
      by_host_folded_(this, folded_of)
{
    std::sort(host_entries.begin(), host_entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
    size_t n = host_entries.size(), bytes = 0;
    for (const HostEntry& e : host_entries) bytes += e.name.size() + 1;
    host_text_.reserve(bytes);
    folded_text_.reserve(bytes);  // no name grows in code page 850
    folded_at_.reserve(n + 1);
    for (const HostEntry& e : host_entries) {
        host_text_ += e.name;
        host_text_ += '\0';
        folded_at_.push_back(folded_text_.size());
        folded_text_ += folded_host_name(e.name);
        folded_text_ += '\0';
    }
    folded_at_.push_back(folded_text_.size());
    // The text is whole: entries can point into it.
    entries_.reserve(n);
    for (size_t i = 0, at = 0; i < n; at += host_entries[i++].name.size() + 1)
        entries_.push_back(DirEntry{
            std::string_view(host_text_).substr(at, host_entries[i].name.size()), {}, host_entries[i].type});
    host_entries = {};
    by_host_.reserve(n);
    for (uint32_t i = 0; i < n; ++i) by_host_.put(entries_[i].host, i);
    by_dos_.reserve(n);
    name_the_rest(reserve_handed_out());
}

std::vector<bool> DirectoryListing::reserve_handed_out()
{
    std::vector<bool> named;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        std::optional<std::string_view> dos = names_->name_of(entries_[i].host);
        // Two entries claiming one name can only follow a search that outlived a new read of
        // its directory: the first keeps it.
        if (!dos || by_dos_.put(*dos, i) != i) continue;
        if (named.empty()) named.resize(entries_.size());
        named[i] = true;
        entries_[i].dos = *dos;
        mark(i);
    }
    return named;
}

void DirectoryListing::name_the_rest(const std::vector<bool>& named)
{
    size_t n = entries_.size();
    auto is_named = [&](uint32_t i) { return !named.empty() && named[i]; };
    auto free = [&](std::string_view dos, uint32_t i) {
        return !names_->taken(dos) && by_dos_.put(dos, i) == i;
    };

    // A folded name that two entries share is no entry's 8.3 name.
    std::vector<bool> shared(n, false);
    by_host_folded_.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (folded(i).empty()) continue;
        uint32_t first = by_host_folded_.put(folded(i), i);
        if (first != i) shared[first] = shared[i] = true;
    }

    // Valid 8.3 names unique without regard to case keep themselves; every other name gets an
    // alias that none of those and no earlier alias has.
    std::vector<uint32_t> needs_alias;
    for (uint32_t i = 0; i < n; ++i) {
        if (is_named(i)) continue;
        std::string_view own = folded(i);
        if (!own.empty() && !shared[i] && is_valid_83(own) && free(own, i)) {
            entries_[i].dos = own;
        } else {
            needs_alias.push_back(i);
        }
    }
    for (uint32_t i : needs_alias) {
        DirEntry& e = entries_[i];
        AliasMaker maker(e.host);
        for (unsigned salt = 0;; ++salt) {
            e.dos = maker.alias(salt);
            if (free(e.dos, i)) break;
        }
    }
}

const DirEntry* DirectoryListing::find(std::string_view name) const
{
    std::string key = fold(name);
    uint32_t i = by_dos_.find(key);
    if (i != NameIndex::kNone) return &entries_[i];
    // A name handed out for an entry that is gone means nothing, also as some host name.
    if (names_->taken(key)) return nullptr;
    i = by_host_.find(name);
    if (i == NameIndex::kNone) i = by_host_folded_.find(key);
    if (i == NameIndex::kNone) {
        // A query in UTF-8 that differs from the host name in case (an upper-cased argument).
        bool complete = false;
        key = fold(utf8_to_cp850(name, &complete));
        if (complete) i = by_host_folded_.find(key);
    }
    return i != NameIndex::kNone ? &entries_[i] : nullptr;
}

}  // namespace lx::dos
