// The file-system services' per-process state, made on first use from LANTORIX_DRIVES and the
// host working directory.
#pragma once

#include <string_view>

#include "platform/dos/file_system.h"
#include "platform/dos/file_table.h"
#include "platform/dos/huge_memory.h"
#include "platform/dos/search.h"

namespace lx::dos {

struct DosState {
    DosState(std::string_view drives_setting, std::string_view host_cwd) : fs(drives_setting, host_cwd) {}
    FileSystem fs;
    SearchTable searches;
    FileTable files;
    HugeMemory memory;
};

DosState& state();
// Every file, search and memory block released and every handle stale; the next call makes the
// state again from LANTORIX_DRIVES and the host working directory, as the first one did.
void reset_state();

}  // namespace lx::dos
