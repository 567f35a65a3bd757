/*
 * Stands in front of the C library's readdir and closedir and passes calls on to the real ones,
 * except that reads of one chosen directory end in EIO once a stream has used up its entries. The
 * directory is known by device and inode, so the path it was opened by doesn't matter. The
 * test-side functions and both replacements share one static record.
 */
#include "tests/dos/failing_reads.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <map>

namespace {

struct Failing {
    bool on = false;
    dev_t dev = 0;
    ino_t ino = 0;
    size_t after = 0;
    std::map<DIR*, size_t> read;  // entries returned so far, per open stream of that directory
    std::vector<std::string> names;
};

Failing& failing()
{
    static Failing f;
    return f;
}

template <class F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool is_failing_directory(DIR* dir)
{
    struct stat st;
    const Failing& f = failing();
    return f.on && fstat(dirfd(dir), &st) == 0 && st.st_dev == f.dev && st.st_ino == f.ino;
}

}  // namespace

extern "C" dirent* readdir(DIR* dir)
{
    static auto next = real<dirent* (*)(DIR*)>("readdir");
    if (!is_failing_directory(dir)) return next(dir);
    Failing& f = failing();
    size_t& count = f.read[dir];
    if (count >= f.after) {
        errno = EIO;
        return nullptr;
    }
    dirent* d = next(dir);
    // "." and ".." are passed on uncounted, so the limit means real names.
    if (d && d->d_name != std::string(".") && d->d_name != std::string("..")) {
        ++count;
        f.names.push_back(d->d_name);
    }
    return d;
}

extern "C" int closedir(DIR* dir)
{
    static auto next = real<int (*)(DIR*)>("closedir");
    // A later stream may get the same address and must start counting from zero.
    failing().read.erase(dir);
    return next(dir);
}

namespace lx::test {

void fail_reads_of(const std::string& host_dir, size_t after_entries)
{
    struct stat st;
    if (stat(host_dir.c_str(), &st) != 0) return;
    Failing& f = failing();
    f = Failing{true, st.st_dev, st.st_ino, after_entries, {}, {}};
}

void stop_failing_reads()
{
    failing().on = false;
}

std::vector<std::string> names_read_before_failing()
{
    return failing().names;
}

void date_back(const std::string& host_dir)
{
    timespec past[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, host_dir.c_str(), past, 0);
}

}  // namespace lx::test
