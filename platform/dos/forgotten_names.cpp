/*
 * Holds sorted, zero-padded name records, each with the hash of its host name, and answers lookups
 * from either side. add and merge append records and then call settle, which restores the order
 * that the binary searches in taken and name_of depend on. The views that name_of returns point
 * into the record array, so they must not be kept across a change to it.
 */
#include "platform/dos/forgotten_names.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/dos/bound_names.h"

namespace lx::dos {
namespace {

// `dos` zero-padded to the record's length; false when it is longer.
template <size_t N>
bool padded(std::string_view dos, char (&out)[N])
{
    if (dos.size() > N) return false;
    std::memset(out, 0, N);
    std::memcpy(out, dos.data(), dos.size());
    return true;
}

}  // namespace

uint64_t ForgottenNames::hash_of_host(std::string_view host)
{
    return std::hash<std::string_view>{}(host);
}

std::string_view ForgottenNames::Name::name() const
{
    // A 12-character name such as ABCDEFGH.TXT fills the field and leaves no terminating zero, so
    // the length search is bounded.
    return std::string_view(dos, strnlen(dos, kLongest));
}

void ForgottenNames::add(const BoundNames& names)
{
    by_dos_.reserve(by_dos_.size() + names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        BoundNames::Binding b = names.at(i);
        Name n;
        if (!padded(b.dos, n.dos)) continue;  // no 8.3 name or alias is longer
        uint64_t host = hash_of_host(b.host);
        n.host_low = static_cast<uint32_t>(host);
        n.host_high = static_cast<uint32_t>(host >> 32);
        by_dos_.push_back(n);
    }
    settle();
}

void ForgottenNames::merge(ForgottenNames other)
{
    // The other set is already settled, so it can be taken over whole without sorting again.
    if (empty()) {
        *this = std::move(other);
        return;
    }
    by_dos_.insert(by_dos_.end(), other.by_dos_.begin(), other.by_dos_.end());
    settle();
}

void ForgottenNames::settle()
{
    auto by_name = [](const Name& a, const Name& b) { return std::memcmp(a.dos, b.dos, kLongest) < 0; };
    auto same_name = [](const Name& a, const Name& b) { return std::memcmp(a.dos, b.dos, kLongest) == 0; };
    // Stability lets the earliest record win when names repeat: in a merge, the one held here
    // beats the one from `other`.
    std::stable_sort(by_dos_.begin(), by_dos_.end(), by_name);
    by_dos_.erase(std::unique(by_dos_.begin(), by_dos_.end(), same_name), by_dos_.end());
    by_dos_.shrink_to_fit();
    if (by_dos_.size() <= kScanned) {
        // An empty index tells name_of to scan, so a set that shrinks to eight names must drop its
        // old positions; a ninth name brings the index back.
        by_host_ = std::vector<uint32_t>();
        return;
    }
    by_host_.resize(by_dos_.size());
    for (uint32_t i = 0; i < by_host_.size(); ++i) by_host_[i] = i;
    std::sort(by_host_.begin(), by_host_.end(),
              [this](uint32_t a, uint32_t b) { return by_dos_[a].host() < by_dos_[b].host(); });
    by_host_.shrink_to_fit();
}

std::optional<std::string_view> ForgottenNames::name_of(std::string_view host) const
{
    if (empty()) return std::nullopt;
    uint64_t hash = hash_of_host(host);
    if (by_host_.empty()) {
        for (const Name& n : by_dos_) {
            if (n.host() == hash) return n.name();
        }
        return std::nullopt;
    }
    auto it = std::lower_bound(by_host_.begin(), by_host_.end(), hash,
                               [this](uint32_t i, uint64_t h) { return by_dos_[i].host() < h; });
    if (it == by_host_.end() || by_dos_[*it].host() != hash) return std::nullopt;
    return by_dos_[*it].name();
}

bool ForgottenNames::taken(std::string_view dos) const
{
    // The key is padded like the records, so that comparing all 12 bytes finds equal names.
    Name key{};
    if (empty() || !padded(dos, key.dos)) return false;
    return std::binary_search(by_dos_.begin(), by_dos_.end(), key, [](const Name& a, const Name& b) {
        return std::memcmp(a.dos, b.dos, kLongest) < 0;
    });
}

}  // namespace lx::dos
