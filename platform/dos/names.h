// 8.3 names in code page 850: validity, case folding, hash aliases and wildcard matching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lx::dos {

// Upper-cases the letters of code page 850 (a-z and the accented ones that have a capital).
unsigned char fold_char(unsigned char c);
std::string fold(std::string_view cp850);

// A name of one to eight characters, optionally a dot and one to three more, each a character
// that a FAT directory entry can hold. "." and ".." are not names.
bool is_valid_83(std::string_view cp850);

// The alias of a host name: up to four characters of its base, '~', three characters (0-9, A-Z)
// of a 64-bit FNV-1a hash of the host name's bytes and the salt, then a dot and up to three
// characters of its extension (after the last dot). Leading dots and blanks are dropped and
// characters a FAT name cannot hold become '_'. Salts 0-3 give three hash characters, 4-31 five
// and a two-character base, higher ones seven: crowded directories still find free aliases.
std::string make_alias(std::string_view host_name, unsigned salt);

// The same, with the parts that do not depend on the salt worked out once.
class AliasMaker {
public:
    explicit AliasMaker(std::string_view host_name);
    std::string alias(unsigned salt) const;

private:
    std::string base_;       // at most six characters
    std::string extension_;  // at most three
    uint64_t hash_;
};

bool has_wildcards(std::string_view pattern);
// `*` matches any run, `?` one character or none at the end of a part; a pattern with a dot is
// matched base against base and extension against extension. Both sides already folded.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace lx::dos
