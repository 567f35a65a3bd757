// For tests: start the file-system services afresh with a given mapping and working directory.
#pragma once

#include <string_view>

#include "platform/dos/directory_cache.h"

namespace lx::dos {

// `drives_setting` as LANTORIX_DRIVES would give it (empty: drive C is the host's root); closes
// every file, search and memory block of the previous state.
void reset_for_tests(std::string_view drives_setting, std::string_view host_cwd);
// Directory reads so far; tells a test whether a lookup read a directory again.
size_t directory_scans_for_tests();
// What the directory cache keeps now.
DirectoryCache::Kept kept_for_tests();

}  // namespace lx::dos
