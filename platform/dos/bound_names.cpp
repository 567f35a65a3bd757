/*
 * Keeps the two-way record of which DOS name was handed out for which host name in a directory. A
 * table holds such pairs in one text block with an index for each direction. The per-directory
 * object looks first at the marks on its current listing, then at the pairs it keeps itself, then
 * at the compact forgotten names. Pairs move between these places as a listing is adopted,
 * released or forgotten, so that a name once handed out stays taken.
 */
#include "platform/dos/bound_names.h"

#include "platform/dos/directory_listing.h"
#include "platform/dos/names.h"

namespace lx::dos {

BoundNames::BoundNames() : by_host_(this, host_at), by_dos_(this, dos_at) {}

std::string_view BoundNames::host_at(const void* names, uint32_t i)
{
    auto* self = static_cast<const BoundNames*>(names);
    // The view ends at the '\0' that bind stores after each name, so its length needs no field of
    // its own.
    return self->text_.data() + self->bindings_[i].host;
}

std::string_view BoundNames::dos_at(const void* names, uint32_t i)
{
    auto* self = static_cast<const BoundNames*>(names);
    return self->text_.data() + self->bindings_[i].dos;
}

bool BoundNames::bind(std::string_view host, std::string_view dos)
{
    if (by_host_.find(host) != NameIndex::kNone || by_dos_.find(dos) != NameIndex::kNone) return false;
    auto i = static_cast<uint32_t>(bindings_.size());
    // Offsets rather than pointers, since appending may move the text. In an empty table, a host
    // name of 7 bytes puts `host` at 0 and `dos` at 8, just behind the terminator.
    Offsets b{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(text_.size() + host.size() + 1)};
    text_.append(host).push_back('\0');
    text_.append(dos).push_back('\0');
    bindings_.push_back(b);
    // The indexes reach names through host_at and dos_at, so text and offsets are in place before
    // entry `i` is put.
    by_host_.put(host, i);
    by_dos_.put(dos, i);
    return true;
}

// The view points into text_, so it lasts only until the table is next changed.
std::optional<std::string_view> BoundNames::name_of(std::string_view host) const
{
    uint32_t i = by_host_.find(host);
    if (i == NameIndex::kNone) return std::nullopt;
    return dos_at(this, i);
}

std::optional<std::string_view> BoundNames::host_of(std::string_view dos) const
{
    uint32_t i = by_dos_.find(dos);
    if (i == NameIndex::kNone) return std::nullopt;
    return host_at(this, i);
}

BoundNames::Binding BoundNames::at(size_t i) const
{
    auto n = static_cast<uint32_t>(i);
    return {host_at(this, n), dos_at(this, n)};
}

void BoundNames::clear()
{
    // Fresh objects are assigned because clear() on a string or vector may keep its capacity.
    text_ = std::string();
    bindings_ = std::vector<Offsets>();
    by_host_ = NameIndex(this, host_at);
    by_dos_ = NameIndex(this, dos_at);
}

std::optional<std::string_view> DirectoryNames::name_of(std::string_view host) const
{
    if (current_) {
        uint32_t i = current_->index_of_host(host);
        // An entry's name counts only once it is marked; until then it is merely the listing's
        // proposal.
        if (i != NameIndex::kNone && current_->handed_out(i)) return current_->entries()[i].dos;
    }
    if (std::optional<std::string_view> dos = kept_.empty() ? std::nullopt : kept_.name_of(host)) return dos;
    return forgotten_.name_of(host);
}

bool DirectoryNames::taken(std::string_view dos) const
{
    if (current_) {
        uint32_t i = current_->index_of_name(dos);
        if (i != NameIndex::kNone && current_->handed_out(i)) return true;
    }
    // Forgotten names still count here, though host_of can't say whose they were.
    return (!kept_.empty() && kept_.host_of(dos)) || forgotten_.taken(dos);
}

std::optional<std::string_view> DirectoryNames::host_of(std::string_view dos) const
{
    if (current_) {
        uint32_t i = current_->index_of_name(dos);
        if (i != NameIndex::kNone && current_->handed_out(i)) return current_->entries()[i].host;
    }
    return kept_.empty() ? std::nullopt : kept_.host_of(dos);
}

void DirectoryNames::adopt(const DirectoryListing& listing)
{
    // Kept bindings of entries the new listing holds are its marks now; so are forgotten names
    // that it gave back to their entries.
    if (!kept_.empty()) {
        kept_.drop_if([&](std::string_view host, std::string_view) {
            return listing.index_of_host(host) != NameIndex::kNone;
        });
    }
    if (!forgotten_.empty()) {
        const std::vector<DirEntry>& entries = listing.entries();
        forgotten_.drop_if([&](uint64_t host, std::string_view dos) {
            uint32_t i = listing.index_of_name(dos);
            // All three must hold: a forgotten name that went to no entry, or to one of another
            // host name, has to stay forgotten and so taken.
            return i != NameIndex::kNone && listing.handed_out(i) &&
                   ForgottenNames::hash_of_host(entries[i].host) == host;
        });
    }
    // Entries of the listing before that are gone keep their names taken.
    if (current_ && current_->any_handed_out()) {
        // The listing before must still be alive here, so the caller replaces it only after this
        // call.
        const std::vector<DirEntry>& before = current_->entries();
        for (uint32_t i = 0; i < before.size(); ++i) {
            if (current_->handed_out(i) && listing.index_of_host(before[i].host) == NameIndex::kNone)
                kept_.bind(before[i].host, before[i].dos);
        }
    }
    current_ = &listing;
}

void DirectoryNames::release(const DirectoryListing& listing)
{
    // A listing already replaced has had its marks carried over by adopt.
    if (current_ != &listing) return;
    if (listing.any_handed_out()) {
        const std::vector<DirEntry>& entries = listing.entries();
        for (uint32_t i = 0; i < entries.size(); ++i) {
            if (listing.handed_out(i)) kept_.bind(entries[i].host, entries[i].dos);
        }
    }
    // The pointer owns nothing, so it has to be cleared before the listing is destroyed.
    current_ = nullptr;
}

void DirectoryNames::hand_out(const DirectoryListing& listing, uint32_t i)
{
    // A listing that is no longer current (a search that outlived a new read of its directory)
    // still keeps its word: the binding is kept for the next listing.
    if (current_ == &listing) {
        listing.mark(i);
    } else {
        const DirEntry& e = listing.entries()[i];
        kept_.bind(e.host, e.dos);
    }
}

std::string DirectoryNames::hand_out_unlisted(std::string_view host)
{
    if (std::optional<std::string_view> dos = name_of(host)) return std::string(*dos);
    // A listing read before the directory became unreadable still names what it holds.
    uint32_t listed = current_ ? current_->index_of_host(host) : NameIndex::kNone;
    if (listed != NameIndex::kNone) {
        current_->mark(listed);
        return std::string(current_->entries()[listed].dos.view());
    }
    // Names that the current listing proposes but has not handed out are refused too, or two
    // entries could later show the same one.
    auto free = [&](const std::string& dos) {
        return !taken(dos) && (!current_ || current_->index_of_name(dos) == NameIndex::kNone);
    };
    std::string dos = dos_name_alone(host);
    AliasMaker maker(host);
    for (unsigned salt = 0; !free(dos); ++salt) dos = maker.alias(salt);
    // This can't be refused: name_of found no binding for `host`, and `free` ruled out names
    // already taken.
    kept_.bind(host, dos);
    return dos;
}

void DirectoryNames::forget()
{
    if (kept_.empty()) return;
    // The names are added to the compact form before the table is cleared, so none becomes free.
    // Marks on a current listing are untouched.
    forgotten_.add(kept_);
    kept_.clear();
}

ForgottenNames DirectoryNames::take_forgotten()
{
    // Only kept bindings are gathered, so a current listing must be released first or its marks
    // would be missing from the result.
    forget();
    return std::move(forgotten_);
}

}  // namespace lx::dos
