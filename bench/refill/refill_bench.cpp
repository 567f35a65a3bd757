// refill-100k: both lists of the Open-file dialog refilled in a directory of 100,000 bitmap files
// and 1,000 directories. Peer: GNU ls -a of the same directory. Floor: two readdir passes over it
// and one sort of the names.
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
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/refill/lists_window.h"
#include "filesel/lists.h"
#include "shell/lantorix.h"

extern char** environ;

namespace {

constexpr int kFiles = 100'000;
constexpr int kDirectories = 1'000;

// The directory of the case, made once per run and removed at exit.
class BigDirectory {
public:
    BigDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lx-refill-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        dir_ = root_ / "BIG";
        std::filesystem::create_directory(dir_);
        // Shuffled creation so that no order of the host directory favours the sorted insertion.
        std::vector<int> order(kFiles);
        for (int i = 0; i < kFiles; i++) order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        char name[16];
        for (int i : order) {
            std::snprintf(name, sizeof name, "P%07d.BMP", i);
            int fd = ::open((dir_ / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) std::abort();
            ::close(fd);
        }
        for (int i = 0; i < kDirectories; i++) {
            std::snprintf(name, sizeof name, "D%07d", (i * 7919) % kDirectories);
            ::mkdir((dir_ / name).c_str(), 0755);
        }
    }
    ~BigDirectory()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path root_;
    std::filesystem::path dir_;
};

BigDirectory* big;
lx::bench::ListsWindow* dialog;

void BM_Refill(benchmark::State& state)
{
    CHAR szCurDir[80];
    for (auto _ : state) {
        FillDirectoryList(dialog->hwnd(), szCurDir);
        FillFileList(dialog->hwnd());
    }
    if (dialog->item_count(IDC_FILELIST) != kFiles || dialog->item_count(IDC_DIRLIST) < kDirectories)
        state.SkipWithError("the lists do not hold the directory");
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

void BM_LsPeer(benchmark::State& state)
{
    std::string dir = big->dir().string();
    char arg0[] = "ls", arg1[] = "-a";
    char* argv[] = {arg0, arg1, dir.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        int status = 0;
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ls -a failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BM_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::string> first = ReadNames(big->dir());
        std::vector<std::string> second = ReadNames(big->dir());
        std::sort(first.begin(), first.end());
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(second.data());
    }
}

// Keeps the mean time per iteration of each case, in milliseconds.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            double ms = run.GetAdjustedRealTime() *
                        benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
            times[run.run_name.function_name] = ms;
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(BM_Refill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertsOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LsPeer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BigDirectory directory;
    big = &directory;
    lx::bench::ListsWindow lists(directory.root().string(), directory.dir().string());
    dialog = &lists;

    // The first refill also reads the directory into the file-system services' listing; the
    // cases measure the refills that follow, as the dialog makes them while browsing.
    {
        CHAR szCurDir[80];
        auto start = std::chrono::steady_clock::now();
        FillDirectoryList(lists.hwnd(), szCurDir);
        FillFileList(lists.hwnd());
        std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
        std::printf("refill-100k: the first refill, reading the directory, took %.1f ms\n", first.count());

        // Entries' status is reused for two seconds; a refill after that looks at every entry again.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        start = std::chrono::steady_clock::now();
        FillDirectoryList(lists.hwnd(), szCurDir);
        FillFileList(lists.hwnd());
        std::chrono::duration<double, std::milli> expired = std::chrono::steady_clock::now() - start;
        std::printf("refill-100k: a refill once the entries' status has expired took %.1f ms\n",
                    expired.count());
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto time_of = [&](const char* name) {
        auto it = reporter.times.find(name);
        return it == reporter.times.end() ? -1.0 : it->second;
    };
    std::printf("bench refill-100k ours_ms=%.2f best_peer=ls peer_ms=%.2f floor_ms=%.2f\n",
                time_of("BM_Refill"), time_of("BM_LsPeer"), time_of("BM_Floor"));
    return 0;
}
