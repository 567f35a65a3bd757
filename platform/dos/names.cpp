/*
 * Turns host file names into 8.3 aliases and compares 8.3 names with patterns, working on code
 * page 850 bytes. One table, built at compile time, does the case folding for both single
 * characters and aliases. An alias is made in two steps: the constructor of AliasMaker cleans the
 * name and hashes it, then each salt is mixed into that hash to give another candidate. Wildcard
 * matching does no folding itself, so callers must fold both sides first.
 */
#include "platform/dos/names.h"

#include <array>
#include <cstdint>

#include "platform/cp850.h"

namespace lx::dos {
namespace {

// Pairs of code page 850 bytes: small letter, capital letter.
constexpr std::pair<unsigned char, unsigned char> kAccentedCapitals[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
    {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
    {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
    {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
    {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
};

// Starts as the identity, so digits, signs and capitals map to themselves. No capital in the pair
// list is also a small letter, so folding twice gives the same as folding once.
constexpr std::array<unsigned char, 256> make_fold_table()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    for (auto [small, capital] : kAccentedCapitals) t[small] = capital;
    return t;
}
constexpr std::array<unsigned char, 256> kFold = make_fold_table();

bool is_fat_char(unsigned char c)
{
    if (c >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // Dot, blank, '*' and '?' are absent here, so a name that passes is_valid_83 cannot be taken
    // for a pattern.
    return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr std::string_view kHashDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr uint64_t kFnvPrime = 0x100000001b3ull;

uint64_t fnv1a(std::string_view bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return h;
}

// Carries the FNV-1a hash on over the four salt bytes, lowest first, as if they followed the name.
// The name itself is thus hashed once however many salts are tried.
uint64_t mix_salt(uint64_t h, unsigned salt)
{
    for (int i = 0; i < 4; ++i) h = (h ^ ((salt >> (8 * i)) & 0xFF)) * kFnvPrime;
    return h;
}

// Up to `max` characters of `part` that a FAT name can hold, folded; others become '_', blanks
// and dots are dropped.
std::string alias_part(std::string_view cp850, size_t max)
{
    std::string out;
    for (char ch : cp850) {
        // Counts kept characters, not those read: "a.b c" with a limit of 3 gives "ABC".
        if (out.size() == max) break;
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '.') continue;
        out += is_fat_char(c) ? static_cast<char>(kFold[c]) : '_';
    }
    return out;
}

// Each character that code page 850 lacks, and each byte that is not UTF-8, becomes '_'.
std::string to_cp850_marking_unknown(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++pos;
            continue;
        }
        size_t length = lead < 0x80             ? 1
                        : (lead & 0xE0) == 0xC0 ? 2
                        : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4
                                                : 1;
        bool well_formed = pos + length <= utf8.size();
        for (size_t i = 1; well_formed && i < length; ++i) {
            well_formed = (static_cast<unsigned char>(utf8[pos + i]) & 0xC0) == 0x80;
        }
        // Steps over the bad lead byte alone, so the next byte is read afresh: after C3 41, the 41
        // still comes out as 'A'.
        if (!well_formed) length = 1;
        bool complete = false;
        std::string one = utf8_to_cp850(utf8.substr(pos, length), &complete);
        out += complete && one.size() == 1 ? one : std::string("_");
        pos += length;
    }
    return out;
}

// `*` any run, `?` one character or none at the end.
bool match_part(std::string_view p, std::string_view s)
{
    size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == s[si])) {
            ++pi, ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            // Lets the star match nothing at first, and remembers where it stood and where its run
            // began.
            star = pi++, mark = si;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and matching resumes after
            // it. "*AB" against "AAB" fails at the second A, restarts with the star holding one A,
            // and succeeds.
            pi = star + 1, si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) ++pi;
    return pi == p.size();
}

}  // namespace

unsigned char fold_char(unsigned char c)
{
    return kFold[c];
}

std::string fold(std::string_view cp850)
{
    std::string out(cp850);
    for (char& c : out) c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
    return out;
}

bool is_valid_83(std::string_view name)
{
    // Splits at the first dot, so a second one falls into the extension and is refused there:
    // "A.B.C" fails, as does "A." with its empty extension.
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    for (std::string_view part : {base, ext}) {
        for (char c : part) {
            if (!is_fat_char(static_cast<unsigned char>(c))) return false;
        }
    }
    return true;
}

AliasMaker::AliasMaker(std::string_view host_name)
{
    std::string cp850 = to_cp850_marking_unknown(host_name);
    std::string_view name = cp850;
    while (!name.empty() && name.front() == '.') name.remove_prefix(1);
    // The last dot counts, after leading ones are gone: "archive.tar.gz" gives ARCHIV and GZ,
    // while ".profile" gives PROFIL and no extension.
    size_t dot = name.rfind('.');
    base_ = alias_part(name.substr(0, dot), 6);
    if (dot != std::string_view::npos) extension_ = alias_part(name.substr(dot + 1), 3);
    // Hashes the untouched host bytes, so names that differ only in case or in characters turned
    // into '_' still feed different input to the hash.
    hash_ = fnv1a(host_name);
}

std::string AliasMaker::alias(unsigned salt) const
{
    // Base, '~' and digits never exceed eight characters. For "archive.tar.gz", salt 0 gives ARCH~
    // and three digits, salt 4 gives AR~ and five, salt 32 gives '~' and seven, each followed by
    // .GZ.
    size_t digits = salt < 4 ? 3 : salt < 32 ? 5 : 7;
    std::string alias = base_.substr(0, 8 - 1 - digits);
    alias += '~';
    uint64_t h = mix_salt(hash_, salt);
    for (size_t i = 0; i < digits; ++i) {
        alias += kHashDigits[h % kHashDigits.size()];
        h /= kHashDigits.size();
    }
    if (!extension_.empty()) alias += '.' + extension_;
    return alias;
}

std::string make_alias(std::string_view host_name, unsigned salt)
{
    return AliasMaker(host_name).alias(salt);
}

bool has_wildcards(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool wildcard_match(std::string_view pattern, std::string_view name)
{
    // Split at the dot, "." would have two empty parts and match patterns such as "*."; the dot
    // entries therefore answer to these patterns alone.
    if (name == "." || name == "..") return pattern == "*" || pattern == "*.*" || pattern == name;
    size_t pdot = pattern.rfind('.');
    // Without a dot the pattern runs over the whole name, dot included: "RE*" matches
    // "README.TXT".
    if (pdot == std::string_view::npos) return match_part(pattern, name);
    size_t ndot = name.rfind('.');
    std::string_view base = name.substr(0, ndot);
    // A name without a dot has an empty extension, so "*.*" matches "README" but "*.TXT" does not.
    std::string_view ext = ndot == std::string_view::npos ? std::string_view() : name.substr(ndot + 1);
    return match_part(pattern.substr(0, pdot), base) && match_part(pattern.substr(pdot + 1), ext);
}

}  // namespace lx::dos
