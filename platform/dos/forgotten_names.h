// What a directory handed out, kept compact once the directory is forgotten to bound memory: each
// name with a hash of the host name it was handed out for, 24 bytes a name. That is enough to
// refuse the names to newcomers and to give each back to an entry of its own host name; the host
// names themselves are not kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lx::dos {

class BoundNames;

class ForgottenNames {
public:
    // Every name that `names` binds joins these.
    void add(const BoundNames& names);
    void merge(ForgottenNames other);
    // The name handed out for `host`.
    std::optional<std::string_view> name_of(std::string_view host) const;
    // Whether `dos` (folded) was handed out.
    bool taken(std::string_view dos) const;
    // Drops the names for which `drop(host, dos)` is true, `host` being the host name's hash.
    template <class Drop>
    void drop_if(Drop drop);

    size_t size() const { return by_dos_.size(); }
    bool empty() const { return by_dos_.empty(); }
    static uint64_t hash_of_host(std::string_view host);

private:
    static constexpr size_t kLongest = 12;  // an 8.3 name or an alias
    static constexpr size_t kScanned = 8;   // so few names are looked through for a host
    struct Name {
        char dos[kLongest];  // zero-padded
        uint32_t host_low;   // the host name's hash, in two halves to keep the record at 20 bytes
        uint32_t host_high;
        uint64_t host() const { return uint64_t{host_high} << 32 | host_low; }
        std::string_view name() const;
    };
    // Sorts the names, keeps the first of each, and indexes them by host.
    void settle();
    std::vector<Name> by_dos_;       // in the order of their names
    std::vector<uint32_t> by_host_;  // positions in by_dos_ in the order of their host hashes; none for a few
};

template <class Drop>
void ForgottenNames::drop_if(Drop drop)
{
    size_t kept = 0;
    for (const Name& n : by_dos_) {
        if (!drop(n.host(), n.name())) by_dos_[kept++] = n;
    }
    if (kept == by_dos_.size()) return;
    by_dos_.resize(kept);
    settle();
}

}  // namespace lx::dos
