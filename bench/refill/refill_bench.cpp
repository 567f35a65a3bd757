// refill-100k: both lists of the Open-file dialog filled in a directory of 100,000 bitmap files and
// 1,000 directories. "-first": the directory not read before by the process (the first dialog on
// it); "-expired": read before, the entries' status older than its reuse time (a reopen later on);
// "-again": right after another refill. Peers: GNU ls -a (names only) and ls -la (a status call per
// entry) of the same directory. Floor: two readdir passes over it and one sort of the names.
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

constexpr int kFiles = 100'000;
constexpr int kDirectories = 1'000;
constexpr int kListedFiles = 32'767;

// The directory of the case, made once per run and removed at exit.
class BigDirectory {
public:
    BigDirectory()
    {
        tree_.add("BIG/");
        dir_ = tree_.path("BIG");
        // Shuffled creation so that no order of the host directory favours the sorted insertion.
        std::vector<int> order(kFiles);
        for (int i = 0; i < kFiles; i++) order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        char name[16];
        for (int i : order) {
            std::snprintf(name, sizeof name, "P%07d.BMP", i);
            int fd = ::open((dir_ + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) std::abort();
            ::close(fd);
        }
        for (int i = 0; i < kDirectories; i++) {
            std::snprintf(name, sizeof name, "D%07d", (i * 7919) % kDirectories);
            ::mkdir((dir_ + "/" + name).c_str(), 0755);
        }
    }
    const std::string& root() const { return tree_.root(); }
    const std::string& dir() const { return dir_; }

private:
    lx::test::HostTree tree_;
    std::string dir_;
};

BigDirectory* big;
lx::test::ListsWindow* dialog;

using Clock = std::chrono::steady_clock;

bool Refill(benchmark::State& state)
{
    CHAR szCurDir[80];
    Clock::time_point start = Clock::now();
    FillDirectoryList(dialog->hwnd(), szCurDir);
    FillFileList(dialog->hwnd());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // A list holds at most 32,767 items: the file list keeps the first names, in order.
    if (dialog->item_count(IDC_FILELIST) == kListedFiles &&
        dialog->item_text(IDC_FILELIST, 0) == "P0000000.BMP" &&
        dialog->item_text(IDC_FILELIST, kListedFiles - 1) == "P0032766.BMP" &&
        dialog->item_count(IDC_DIRLIST) >= kDirectories + 1)
        return true;
    state.SkipWithError("the lists do not hold the directory");
    return false;
}

// The entries' status is reused for two seconds.
constexpr auto kStatusExpired = std::chrono::milliseconds(2100);

void RefillFirst(benchmark::State& state)
{
    for (auto _ : state) {
        // The file-system services afresh: no listing read yet.
        lx::dos::reset_for_tests("C=" + big->root(), big->dir());
        if (!Refill(state)) break;
    }
}

void RefillExpired(benchmark::State& state)
{
    for (auto _ : state) {
        std::this_thread::sleep_for(kStatusExpired);
        if (!Refill(state)) break;
    }
}

void RefillAgain(benchmark::State& state)
{
    for (auto _ : state) {
        if (!Refill(state)) break;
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
void BM_SearchesOnly(benchmark::State& state)
{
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

void BM_InsertsOnly(benchmark::State& state)
{
    std::vector<std::string> names = ReadNames(big->dir());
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

void Ls(benchmark::State& state, const char* options)
{
    std::string dir = big->dir();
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

void Floor(benchmark::State& state)
{
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::vector<std::string> first = ReadNames(big->dir());
        std::vector<std::string> second = ReadNames(big->dir());
        std::sort(first.begin(), first.end());
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(second.data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    BigDirectory directory;
    big = &directory;
    // Hidden windows only: no display needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lx::dos::reset_for_tests("C=" + directory.root(), directory.dir());
    lx::test::ListsWindow lists;
    if (!lists.made()) {
        std::fprintf(stderr, "refill: the window services refused the lists window\n");
        return 1;
    }
    dialog = &lists;

    struct Variant {
        const char* name;
        std::function<void(benchmark::State&)> run;
    };
    const Variant variants[] = {
        {"ours", nullptr},
        {"ls-a", [](benchmark::State& s) { Ls(s, "-a"); }},
        {"ls-la", [](benchmark::State& s) { Ls(s, "-la"); }},
        {"floor", Floor},
    };
    const std::pair<const char*, void (*)(benchmark::State&)> cases[] = {
        {"refill-100k-first", RefillFirst},
        {"refill-100k-expired", RefillExpired},
        {"refill-100k-again", RefillAgain}};
    for (const auto& [name, ours] : cases) {
        for (const Variant& v : variants) {
            std::function<void(benchmark::State&)> run =
                v.run ? v.run : std::function<void(benchmark::State&)>(ours);
            benchmark::RegisterBenchmark((std::string(name) + "/" + v.name).c_str(), run)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(7);
        }
    }
    // Where a refill's time goes, the lists aside and the searches aside.
    benchmark::RegisterBenchmark("refill-100k-parts-searches", BM_SearchesOnly)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("refill-100k-parts-inserts", BM_InsertsOnly)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5);
    return lx::bench::RunWithSummary(argc, argv);
}
