// The names handed out for the entries of a directory. A name shown for an entry keeps meaning
// that entry while the process runs and the entry exists; a name whose entry is gone stays taken,
// so that no other entry inherits it, and comes back to an entry of the same host name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/forgotten_names.h"
#include "platform/dos/name_index.h"

namespace lx::dos {

class DirectoryListing;

// Host names and the names handed out for them, kept in one block of text in the order bound.
class BoundNames {
public:
    BoundNames();
    BoundNames(const BoundNames&) = delete;  // the indexes point back at their table
    BoundNames& operator=(const BoundNames&) = delete;

    // Binds `host` to `dos` (folded) unless either is bound already; false when nothing was added.
    bool bind(std::string_view host, std::string_view dos);
    std::optional<std::string_view> name_of(std::string_view host) const;
    std::optional<std::string_view> host_of(std::string_view dos) const;
    size_t size() const { return bindings_.size(); }
    bool empty() const { return bindings_.empty(); }

    struct Binding {
        std::string_view host;
        std::string_view dos;
    };
    Binding at(size_t i) const;
    // Drops the bindings for which `drop` is true, keeping the order of the rest.
    template <class Drop>
    void drop_if(Drop drop);
    // Drops every binding, and the memory they took.
    void clear();

private:
    static std::string_view host_at(const void* names, uint32_t i);
    static std::string_view dos_at(const void* names, uint32_t i);

    std::string text_;  // host '\0' dos '\0', binding after binding
    struct Offsets {
        uint32_t host;
        uint32_t dos;
    };
    std::vector<Offsets> bindings_;
    NameIndex by_host_;
    NameIndex by_dos_;
};

template <class Drop>
void BoundNames::drop_if(Drop drop)
{
    std::string text = std::move(text_);
    std::vector<Offsets> bindings = std::move(bindings_);
    clear();
    for (const Offsets& b : bindings) {
        std::string_view host(text.data() + b.host), dos(text.data() + b.dos);
        if (!drop(host, dos)) bind(host, dos);
    }
}

// What one directory has handed out: marks on the entries of its current listing, the bindings
// that listing does not carry (entries gone since it was read, or every name handed out while no
// listing of the directory was kept), and those bindings in compact form once forgotten.
class DirectoryNames {
public:
    // The name handed out for `host`.
    std::optional<std::string_view> name_of(std::string_view host) const;
    // Whether `dos` (folded) was handed out for some entry.
    bool taken(std::string_view dos) const;
    // The host name that `dos` was handed out for, while it is known: forgotten names keep none.
    std::optional<std::string_view> host_of(std::string_view dos) const;

    // `listing` was built on what this directory has handed out and becomes the current one:
    // bindings of entries it holds move onto its marks, those of entries it lacks are kept.
    void adopt(const DirectoryListing& listing);
    // The current listing is no longer kept: its marks become kept bindings.
    void release(const DirectoryListing& listing);
    // Entry `i` of `listing` is shown: marked when the listing is current, kept otherwise.
    void hand_out(const DirectoryListing& listing, uint32_t i);
    // The name shown for `host` when no listing of the directory holds it (it cannot be read): the
    // one handed out before, or else its own name or alias unless another entry has it, then an
    // alias that none has. Handed out from now on.
    std::string hand_out_unlisted(std::string_view host);

    size_t kept() const { return kept_.size(); }
    size_t forgotten() const { return forgotten_.size(); }
    bool empty() const { return kept_.empty() && forgotten_.empty(); }
    // The kept bindings join the forgotten names: only what refuses the names to newcomers and
    // gives them back to their own entries stays.
    void forget();
    // Forgets, and hands the forgotten names over, for the directory to be let go.
    ForgottenNames take_forgotten();
    // What the directory handed out before it was let go.
    void restore(ForgottenNames names) { forgotten_.merge(std::move(names)); }

private:
    BoundNames kept_;
    ForgottenNames forgotten_;
    const DirectoryListing* current_ = nullptr;
};

}  // namespace lx::dos
