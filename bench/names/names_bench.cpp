// The memory that names cost at their bounds, and beyond them. Each case enters every directory of
// a tree in turn, as a user browsing with the Open-file dialog does (change into it, the current
// directory, both lists' searches, back to the parent), in a fresh process:
//   names-5x100k    5 directories of 100,000 long names (listings and names at their bounds)
//   names-8x150k    8 directories of 150,000 long names (listings and names past their bounds)
//   names-4200x1    4,200 directories of one file (past the bound of directories known)
//   names-42000x1   42,000 of them: what each further directory costs
// ours: the file-system services; ls-a: GNU ls -a over the same directories, one process; floor:
// each directory read twice and its names sorted once. Every name ours shows is counted against the
// tree. After the summary, one line per case with the resident memory of ours at the end (the most
// of the runs) against the limit bench/README.md states, and the peak resident memory of each
// variant.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/common/summary.h"
#include "platform/dos/testing.h"
#include "platform/os2.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMiB = 1024.0 * 1024.0;

struct Tree {
    const char* name;
    int directories;
    int files;         // in each
    double limit_mib;  // resident memory of ours at the end: bench/README.md's figure, with a margin
};

// 5 x 100,000: the listings kept (400,000 entries besides the directory read) and the names kept
// with their host names (100,000) at their bounds; 8 x 150,000 past them, the rest of the names in
// compact form.
const Tree kTrees[] = {
    {"names-5x100k", 5, 100'000, 115},
    {"names-8x150k", 8, 150'000, 125},
    {"names-4200x1", 4'200, 1, 12},
    {"names-42000x1", 42'000, 1, 24},
};

std::string DirectoryName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "D%05d", i);
    return name;
}

std::string FileName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Screenshot %06d.bmp", i);
    return name;
}

void Make(const std::string& root, const Tree& t)
{
    ::mkdir(root.c_str(), 0755);
    for (int d = 0; d < t.directories; ++d) {
        std::string dir = root + "/" + DirectoryName(d);
        ::mkdir(dir.c_str(), 0755);
        for (int f = 0; f < t.files; ++f) {
            int fd = ::open((dir + "/" + FileName(f)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) std::abort();
            ::close(fd);
        }
    }
}

size_t StatusKiB(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    size_t kib = 0, n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kib = size_t(std::strtoull(line + n, nullptr, 10));
    std::fclose(f);
    return kib;
}

// Counts what one search delivers.
int Search(const char* pattern, USHORT attributes)
{
    HDIR hdir = HDIR_SYSTEM;
    USHORT count = 1;
    FILEFINDBUF buf;
    int found = 0;
    DosFindFirst(pattern, &hdir, attributes, &buf, sizeof buf, &count, 0);
    for (; count; DosFindNext(hdir, &buf, sizeof buf, &count)) ++found;
    return found;
}

// One process of a case: prints milliseconds and the resident memory at the end in KiB.
int RunOurs(const std::string& root, const Tree& t)
{
    lx::dos::reset_for_tests("C=" + root, root);
    Clock::time_point start = Clock::now();
    for (int d = 0; d < t.directories; ++d) {
        if (DosChDir(DirectoryName(d).c_str(), 0) != NO_ERROR) return std::fprintf(stderr, "no %d\n", d), 1;
        char dir[64];
        USHORT cb = sizeof dir;
        DosQCurDir(0, dir, &cb);
        int directories = Search("*.*", FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY);
        int files = Search("*.BMP", FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM);
        if (directories != t.files + 2 || files != t.files)
            return std::fprintf(stderr, "names_bench: %s listed %d and %d\n", dir, directories, files), 1;
        DosChDir("..", 0);
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    lx::dos::DirectoryCache::Kept k = lx::dos::kept_for_tests();
    std::printf("%.3f %zu %zu\n", ms, StatusKiB("VmRSS:"), StatusKiB("VmHWM:"));
    std::fprintf(stderr,
                 "names_bench: kept %zu listings of %zu entries, %zu directories with %zu names, "
                 "%zu directories forgotten with %zu names\n",
                 k.listings, k.entries, k.directories, k.bound_names, k.forgotten_directories,
                 k.forgotten_names);
    return 0;
}

std::vector<std::string> ReadNames(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
        closedir(d);
    }
    return names;
}

int RunFloor(const std::string& root, const Tree& t)
{
    Clock::time_point start = Clock::now();
    size_t seen = 0;
    for (int d = 0; d < t.directories; ++d) {
        std::string dir = root + "/" + DirectoryName(d);
        std::vector<std::string> first = ReadNames(dir), second = ReadNames(dir);
        std::sort(first.begin(), first.end());
        seen += first.size() + second.size();
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%.3f %zu %zu\n", seen ? ms : -1.0, StatusKiB("VmRSS:"), StatusKiB("VmHWM:"));
    return 0;
}

// GNU ls -a over every directory, spawned by this small process so that its peak resident memory
// (the kernel's account of the process, which starts from its parent's) is its own.
int RunLs(const std::string& root, const Tree& t)
{
    if (chdir(root.c_str()) != 0) return 1;
    std::vector<std::string> args{"ls", "-a"};
    for (int d = 0; d < t.directories; ++d) args.push_back(DirectoryName(d));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int status = 0;
    rusage usage{};
    Clock::time_point start = Clock::now();
    bool ok = posix_spawnp(&pid, "ls", &actions, nullptr, argv.data(), environ) == 0 &&
              wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    std::printf("%.3f 0 %ld\n", ok ? ms : -1.0, usage.ru_maxrss);
    return 0;
}

struct Outcome {
    double ms = -1;
    double resident_mib = 0;  // at the end
    double peak_mib = 0;
};

// One fresh process of `variant` on the tree; false when it failed or its names were wrong.
bool RunOnce(const std::string& self, const std::string& variant, const std::string& root, const Tree& t,
             Outcome* o)
{
    std::string command = "'" + self + "' run " + variant + " '" + root + "' " + t.name;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    double resident = 0, peak = 0;
    int got = std::fscanf(pipe, "%lf %lf %lf", &o->ms, &resident, &peak);
    int status = pclose(pipe);
    o->resident_mib = resident / 1024;
    o->peak_mib = peak / 1024;
    return got == 3 && status == 0 && o->ms >= 0;
}

std::string self;
std::string data_dir;
std::map<std::string, double> resident;                     // ours at the end, the most of the runs
std::map<std::string, std::map<std::string, double>> peak;  // by case and variant, the most

void Case(benchmark::State& state, const Tree& t, const std::string& variant)
{
    for (auto _ : state) {
        Outcome o;
        if (!RunOnce(self, variant, data_dir + "/" + t.name, t, &o)) {
            state.SkipWithError((variant + " failed (see its message above)").c_str());
            break;
        }
        state.SetIterationTime(o.ms / 1000);
        if (variant == "ours") resident[t.name] = std::max(resident[t.name], o.resident_mib);
        peak[t.name][variant] = std::max(peak[t.name][variant], o.peak_mib);
    }
}

const Tree* TreeNamed(const std::string& name)
{
    for (const Tree& t : kTrees)
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "run") {
        const Tree* t = TreeNamed(argv[4]);
        if (!t) return 1;
        std::string variant = argv[2];
        return variant == "ours"   ? RunOurs(argv[3], *t)
               : variant == "ls-a" ? RunLs(argv[3], *t)
                                   : RunFloor(argv[3], *t);
    }
    std::error_code ec;
    self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    char pattern[] = "/tmp/lx-names-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    data_dir = pattern;
    for (const Tree& t : kTrees) {
        Make(data_dir + "/" + t.name, t);
        lx::bench::set_work(t.name, double(t.directories) * t.files / 1000.0, "1000 entries");
        for (const char* variant : {"ours", "ls-a", "floor"}) {
            benchmark::RegisterBenchmark(
                (std::string(t.name) + "/" + variant).c_str(),
                [&t, v = std::string(variant)](benchmark::State& s) { Case(s, t, v); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(5);
        }
    }
    int status = lx::bench::RunWithSummary(argc, argv);
    for (const Tree& t : kTrees) {
        auto it = resident.find(t.name);
        if (it == resident.end()) continue;
        bool over = it->second > t.limit_mib;
        std::printf(
            "memory %s ours, MiB, the most of the runs: resident at the end %.0f (limit %.0f), peak %.0f; "
            "peak of ls-a %.0f, of the floor %.0f%s\n",
            t.name, it->second, t.limit_mib, peak[t.name]["ours"], peak[t.name]["ls-a"],
            peak[t.name]["floor"], over ? " OVER THE LIMIT" : "");
        if (over) status = 1;
    }
    std::filesystem::remove_all(data_dir, ec);
    return status;
}
