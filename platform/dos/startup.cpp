// The run-time start-up, before main: the command line's own conventions (--help and --version
// answer and end the program), the trace that LANTORIX_TRACE asks for, the display (X11), and every
// argument that is a host path (it holds a '/') put into the drive form. main itself sees only the
// program's own kind of names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/dos/host_args.h"
#include "platform/host/video.h"
#include "platform/trace.h"

namespace {

// Lives until the process ends: argv points into it, and no destructor may run before that.
std::vector<std::string>& argument_store()
{
    alignas(std::vector<std::string>) static unsigned char storage[sizeof(std::vector<std::string>)];
    static std::vector<std::string>* store = ::new (storage) std::vector<std::string>();
    return *store;
}

constexpr const char kUsage[] =
    "Usage: lantorix [NAME]\n"
    "Shows OS/2 1.x bitmaps: File > Open... opens one. NAME, a file or directory, only chooses\n"
    "the drive and directory where the first Open-file dialog starts. A name that begins with\n"
    "\"--\" is given as ./--NAME.\n"
    "\n"
    "  --help     shows this text\n"
    "  --version  shows the version\n"
    "\n"
    "Environment:\n"
    "  DISPLAY          the X display (Lantorix runs on X11; Xwayland on Wayland desktops)\n"
    "  LANTORIX_DRIVES  drives and their host directories, as C=/srv/pics;B=/media/usb\n"
    "  LANTORIX_SCALE   the size of text, dialogs and controls, from 1 to 4, as 1.5\n"
    "  LANTORIX_TRACE   platform calls and messages on standard error: win,gpi,dos,a11y or all\n"
    "  NO_AT_BRIDGE=1   keeps Lantorix off the accessibility bus\n"
    "\n"
    "The manual: man lantorix\n";

// The first argument, when it is exactly one of the two words, is answered on standard output
// and ends the program: no window, no display needed. Every other argument is a name.
void answer_options(int argc, char** argv)
{
    if (argc < 2 || !argv[1]) return;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
    } else if (std::strcmp(argv[1], "--version") == 0) {
        std::fputs("lantorix " LX_VERSION "\n", stdout);
    } else {
        return;
    }
    std::exit(0);
}

void rewrite_host_path_arguments(int argc, char** argv)
{
    std::vector<std::string>& store = argument_store();
    store.reserve(static_cast<size_t>(argc > 0 ? argc : 0));
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (auto form = lx::dos::drive_form_of_argument(argv[i])) {
            store.push_back(std::move(*form));
            argv[i] = store.back().data();
        }
    }
}

void start_program(int argc, char** argv, char**)
{
    if (!argv) return;
    answer_options(argc, argv);
    lx::trace_from_environment();
    lx::host::require_x11();  // the in-process tests, which have no such start, choose SDL's own drivers
    rewrite_host_path_arguments(argc, argv);
}

// glibc calls the functions of .init_array with argc, argv and envp.
[[gnu::section(".init_array"), gnu::used]] void (*const start_program_at_start)(int, char**,
                                                                                char**) = start_program;

}  // namespace
