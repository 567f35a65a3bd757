/*
 * Keeps the process's one DosState in a function-local optional, which state() fills on first use.
 * Resetting destroys it with its files, searches and memory, so a reference obtained from state()
 * must not be used after a reset.
 */
#include "platform/dos/dos_state.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/dos/testing.h"

namespace lx::dos {
namespace {

std::optional<DosState>& slot()
{
    static std::optional<DosState> s;
    return s;
}

std::string host_working_directory()
{
    std::string buf(4096, '\0');
    while (!getcwd(buf.data(), buf.size())) {
        // The buffer doubles from 4096 bytes while it is too small, with 2 MiB as the last try;
        // any other error gives an empty path.
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

}  // namespace

DosState& state()
{
    std::optional<DosState>& s = slot();
    if (!s) {
        const char* setting = getenv("LANTORIX_DRIVES");
        s.emplace(setting ? setting : "", host_working_directory());
    }
    return *s;
}

void reset_state()
{
    slot().reset();
}

void reset_for_tests(std::string_view drives_setting, std::string_view host_cwd)
{
    reset_state();
    slot().emplace(drives_setting, host_cwd);
}

size_t directory_scans_for_tests()
{
    return state().fs.cache.scans();
}

DirectoryCache::Kept kept_for_tests()
{
    return state().fs.cache.kept();
}

}  // namespace lx::dos
