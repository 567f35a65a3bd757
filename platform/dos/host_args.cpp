#include "platform/dos/host_args.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

#include "platform/cp850.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/names.h"

namespace lx::dos {
namespace {

std::string to_cp850_if_complete(std::string_view utf8)
{
    bool complete = false;
    std::string cp850 = utf8_to_cp850(utf8, &complete);
    return complete ? cp850 : std::string(utf8);
}

bool is_directory(std::string_view path)
{
    struct stat st;
    return stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A directory is entered by a name that ends in a backslash; without one its last part would be
// taken as a file name.
void mark_directory(std::string_view arg, std::string& out)
{
    if (!out.empty() && out.back() != '\\' && is_directory(arg)) out += '\\';
}

struct FreeDeleter {
    void operator()(char* p) const { free(p); }
};

}  // namespace

std::optional<std::string> drive_form_of_argument(std::string_view arg)
{
    if (arg.find('/') == std::string_view::npos) return std::nullopt;
    if (arg.front() != '/') {
        std::string out = to_cp850_if_complete(arg);
        for (char& c : out) {
            if (c == '/') c = '\\';
        }
        mark_directory(arg, out);
        return out;
    }

    FileSystem& fs = state().fs;
    std::vector<std::string> parts;
    int drive = fs.drives.drive_holding(arg, &parts);
    if (!drive) {
        // The drive roots are canonical; the argument may pass through a symbolic link.
        std::unique_ptr<char, FreeDeleter> real(realpath(std::string(arg).c_str(), nullptr));
        if (real) drive = fs.drives.drive_holding(real.get(), &parts);
    }
    if (!drive) return std::nullopt;

    std::string out{static_cast<char>('A' + drive - 1), ':', '\\'};
    std::string dir = fs.drives.drive(drive).root;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::optional<std::string> name = fs.listed_name(dir, parts[i]);
        if (i) out += '\\';
        out += name ? *name : fold(to_cp850_if_complete(parts[i]));
        dir = join_host_path(dir, {parts[i]}, 1);
    }
    if (!parts.empty() && arg.back() == '/') out += '\\';
    mark_directory(arg, out);
    return out;
}

}  // namespace lx::dos
