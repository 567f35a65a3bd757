// refill-100k: both lists of the Open-file dialog filled in a directory of 100,000 bitmap files and
// 1,000 directories. "-first": the directory not read before by the process (the first dialog on
// it); "-expired": read before, the entries' status older than its reuse time (a reopen later on);
// "-again": right after another refill. Peers: GNU ls -a (names only) and ls -la (a status call per
// entry) of the same directory. Floor: two readdir passes over it and one sort of the names.
// How the cost grows: refill-10k-first and refill-1000k-first in directories of 10,000 and
// 1,000,000 files (and a hundredth as many directories) beside refill-100k-first, in milliseconds
// per 1,000 entries.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/summary.h"
#include "common/lantorix.h"
#include "filesel/lists.h"
#include "platform/dos/testing.h"
#include "tests/support/host_tree.h"
#include "tests/support/lists_window.h"

extern char** environ;

namespace {

constexpr int kListedFiles = 32'767;

// A directory of `files` bitmap files and a hundredth as many directories, made once per run and
// removed at exit.
class BigDirectory {
public:
    BigDirectory(const lx::test::HostTree& tree, const char* name, int files)
        : dir_(tree.path(name)), root_(tree.root()), files_(files), directories_(files / 100)
    {
        tree.add(std::string(name) + "/");
        // Shuffled creation so that no order of the host directory favours the sorted insertion.
        std::vector<int> order(static_cast<size_t>(files_));
        for (int i = 0; i < files_; i++) order[size_t(i)] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        char entry[24];
        for (int i : order) {
            std::snprintf(entry, sizeof entry, "P%07d.BMP", i);
            int fd = ::open((dir_ + "/" + entry).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) std::abort();
            ::close(fd);
        }
        for (int i = 0; i < directories_; i++) {
            std::snprintf(entry, sizeof entry, "D%07d", int((long(i) * 7919) % directories_));
            ::mkdir((dir_ + "/" + entry).c_str(), 0755);
        }
    }
    const std::string& root() const { return root_; }
    const std::string& dir() const { return dir_; }
    int files() const { return files_; }
    int directories() const { return directories_; }
    int entries() const { return files_ + directories_; }

private:
    std::string dir_, root_;
    int files_, directories_;
};

lx::test::ListsWindow* dialog;
const BigDirectory* current = nullptr;  // the directory the services were last started in

using Clock = std::chrono::steady_clock;

// The file-system services afresh, in `dir`: no listing read yet.
void StartIn(const BigDirectory& dir)
{
    lx::dos::reset_for_tests("C=" + dir.root(), dir.dir());
    current = &dir;
}

bool Refill(benchmark::State& state, const BigDirectory& dir)
{
    CHAR szCurDir[80];
    Clock::time_point start = Clock::now();
    FillDirectoryList(dialog->hwnd(), szCurDir);
    FillFileList(dialog->hwnd());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // A list holds at most 32,767 items: the file list keeps the first names, in order.
    int listed = std::min(dir.files(), kListedFiles);
    char last[24];
    std::snprintf(last, sizeof last, "P%07d.BMP", listed - 1);
    if (dialog->item_count(IDC_FILELIST) == listed && dialog->item_text(IDC_FILELIST, 0) == "P0000000.BMP" &&
        dialog->item_text(IDC_FILELIST, SHORT(listed - 1)) == last &&
        dialog->item_count(IDC_DIRLIST) >= dir.directories() + 1)
        return true;
    state.SkipWithError("the lists do not hold the directory");
    return false;
}

// The entries' status is reused for two seconds.
constexpr auto kStatusExpired = std::chrono::milliseconds(2100);

void RefillFirst(benchmark::State& state, const BigDirectory& dir)
{
    for (auto _ : state) {
        StartIn(dir);
        if (!Refill(state, dir)) break;
    }
}

// Refills after a first one in the directory, made here if another directory came between.
void RefillAfterFirst(benchmark::State& state, const BigDirectory& dir, bool expired)
{
    if (current != &dir) {
        StartIn(dir);
        if (!Refill(state, dir)) return;
    }
    for (auto _ : state) {
        if (expired) std::this_thread::sleep_for(kStatusExpired);
        if (!Refill(state, dir)) break;
    }
}

std::vector<std::string> ReadNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

// The two parts of a refill on their own: the searches without the lists, and the lists filled
// from names already in memory.
void BM_SearchesOnly(benchmark::State& state, const BigDirectory& dir)
{
    StartIn(dir);
    FILEFINDBUF findbuf;
    long found = 0;
    for (auto _ : state) {
        found = 0;
        for (PCSZ pattern : {"*.*", "*.BMP"}) {
            HDIR hdir = HDIR_SYSTEM;
            USHORT usCount = 1;
            DosFindFirst(pattern, &hdir, 0x17, &findbuf, sizeof findbuf, &usCount, 0L);
            while (usCount) {
                found++;
                DosFindNext(hdir, &findbuf, sizeof findbuf, &usCount);
            }
        }
    }
    benchmark::DoNotOptimize(found);
}

void BM_InsertsOnly(benchmark::State& state, const BigDirectory& dir)
{
    std::vector<std::string> names = ReadNames(dir.dir());
    for (auto _ : state) {
        for (USHORT id : {IDC_DIRLIST, IDC_FILELIST}) {
            WinSendDlgItemMsg(dialog->hwnd(), id, LM_DELETEALL, MPVOID, MPVOID);
            for (const std::string& name : names) {
                if ((id == IDC_DIRLIST) != (name[0] == 'D')) continue;
                WinSendDlgItemMsg(dialog->hwnd(), id, LM_INSERTITEM, MPFROM2SHORT(LIT_SORTASCENDING, 0),
                                  MPFROMP(name.c_str()));
            }
        }
    }
}

void Ls(benchmark::State& state, const BigDirectory& big, const char* options)
{
    std::string dir = big.dir();
    char arg0[] = "ls";
    char* argv[] = {arg0, const_cast<char*>(options), dir.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        int status = 0;
        Clock::time_point start = Clock::now();
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ls failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    posix_spawn_file_actions_destroy(&actions);
}

void Floor(benchmark::State& state, const BigDirectory& dir)
{
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::vector<std::string> first = ReadNames(dir.dir());
        std::vector<std::string> second = ReadNames(dir.dir());
        std::sort(first.begin(), first.end());
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(second.data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    lx::test::HostTree tree;
    const BigDirectory small(tree, "SMALL", 10'000), big(tree, "BIG", 100'000), huge(tree, "HUGE", 1'000'000);
    // Hidden windows only: no display needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartIn(big);
    lx::test::ListsWindow lists;
    if (!lists.made()) {
        std::fprintf(stderr, "refill: the window services refused the lists window\n");
        return 1;
    }
    dialog = &lists;

    using Run = std::function<void(benchmark::State&)>;
    struct Variant {
        const char* name;
        std::function<void(benchmark::State&, const BigDirectory&)> run;  // none: the case's own
        bool growth;  // also for the cases of how the cost grows
    };
    const Variant variants[] = {
        {"ours", nullptr, true},
        {"ls-a", [](benchmark::State& s, const BigDirectory& d) { Ls(s, d, "-a"); }, true},
        {"ls-la", [](benchmark::State& s, const BigDirectory& d) { Ls(s, d, "-la"); }, false},
        {"floor", Floor, true},
    };
    struct Case {
        std::string name;
        const BigDirectory* dir;
        Run ours;
        bool growth;
    };
    auto first = [](const BigDirectory& d) { return [&d](benchmark::State& s) { RefillFirst(s, d); }; };
    auto after = [](const BigDirectory& d, bool expired) {
        return [&d, expired](benchmark::State& s) { RefillAfterFirst(s, d, expired); };
    };
    const Case cases[] = {
        {"refill-10k-first", &small, first(small), true},
        {"refill-1000k-first", &huge, first(huge), true},
        {"refill-100k-first", &big, first(big), false},
        {"refill-100k-expired", &big, after(big, true), false},
        {"refill-100k-again", &big, after(big, false), false},
    };
    for (const Case& c : cases) {
        if (c.name.find("-first") != std::string::npos)
            lx::bench::set_work(c.name, c.dir->entries() / 1000.0, "1000 entries");
        for (const Variant& v : variants) {
            if (c.growth && !v.growth) continue;
            const BigDirectory* dir = c.dir;
            Run run = v.run ? Run([run = v.run, dir](benchmark::State& s) { run(s, *dir); }) : c.ours;
            benchmark::RegisterBenchmark((c.name + "/" + v.name).c_str(), run)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(c.dir == &huge ? 5 : 7);
        }
    }
    // Where a refill's time goes, the lists aside and the searches aside.
    benchmark::RegisterBenchmark("refill-100k-parts-searches",
                                 [&big](benchmark::State& s) { BM_SearchesOnly(s, big); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("refill-100k-parts-inserts",
                                 [&big](benchmark::State& s) { BM_InsertsOnly(s, big); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5);
    return lx::bench::RunWithSummary(argc, argv);
}
