// The source language of the resources: one or more resources per file, each a header line at the
// left margin followed by its indented body.
//
//   menu ID                      items as an indented tree; an item's submenu is indented below it
//       "TEXT" id ID [style S] [attr A]
//       separator id ID [style S] [attr A]
//   pointer ID [hotspot X Y]     32 rows of 32 pels, top row first:
//       ..##oo~~                   # black, o white, . transparent, ~ inverted
//   dialog ID                    one line per window in template order; children indented below
//       CLASS TEXT ID X Y CX CY STYLE [flags F]
//   picture ID                   N rows of N pels (N from 8 to 256), as a pointer's; not embedded
//
// CLASS is WC_FRAME, WC_BUTTON, WC_STATIC, WC_ENTRYFIELD, WC_LISTBOX or a quoted class name; TEXT is
// a quoted string or #ID, a reference to a resource. Numbers are decimal or 0x hexadecimal, may be
// negative, and may be names #defined in the headers given to the compiler, joined by |. Strings take
// \" \\ and \xHH (a code page 850 byte). Lines whose first non-blank characters are // are comments.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "resources/rc/model.h"

namespace lxrc {

// Named numbers: the `#define NAME NUMBER` lines of C headers.
class Symbols {
public:
    void add_header(std::string_view text);
    void define(const std::string& name, int64_t value) { values_[name] = value; }
    std::optional<int64_t> find(const std::string& name) const;

private:
    std::map<std::string, int64_t> values_;
};

// Parses one source file into `out`; returns an error "FILE:LINE: what" or nullopt.
std::optional<std::string> parse_source(std::string_view text, std::string_view file_name,
                                        const Symbols& symbols, Resources& out);

}  // namespace lxrc
