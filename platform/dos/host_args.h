// Host paths given on the command line, in the drive form the program understands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lx::dos {

// An argument that holds a '/': an absolute path inside a drive becomes "X:\PART\PART" with each
// existing part's 8.3 name or alias (others upper-cased); a relative one keeps its parts, with
// backslashes. An existing directory ends in a backslash, so that it is entered. Text goes to
// code page 850 where it can. nullopt: leave the argument as it is.
std::optional<std::string> drive_form_of_argument(std::string_view arg);

}  // namespace lx::dos
