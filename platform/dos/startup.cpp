// The run-time start-up: before main, every argument that is a host path (it holds a '/') is
// put into the drive form. main itself sees only the program's own kind of names.
#include <new>
#include <string>
#include <vector>

#include "platform/dos/host_args.h"

namespace {

// Lives until the process ends: argv points into it, and no destructor may run before that.
std::vector<std::string>& argument_store()
{
    alignas(std::vector<std::string>) static unsigned char storage[sizeof(std::vector<std::string>)];
    static std::vector<std::string>* store = ::new (storage) std::vector<std::string>();
    return *store;
}

void rewrite_host_path_arguments(int argc, char** argv, char**)
{
    if (!argv) return;
    std::vector<std::string>& store = argument_store();
    store.reserve(static_cast<size_t>(argc > 0 ? argc : 0));
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (auto form = lx::dos::drive_form_of_argument(argv[i])) {
            store.push_back(std::move(*form));
            argv[i] = store.back().data();
        }
    }
}

// glibc calls the functions of .init_array with argc, argv and envp.
[[gnu::section(".init_array"),
  gnu::used]] void (*const rewrite_arguments_at_start)(int, char**, char**) = rewrite_host_path_arguments;

}  // namespace
