// Loads of 8192 x 8192 files in the page cache as a user meets them. "-first": the first load in a
// fresh process; "-second": the next load in the same process while the first result is alive.
// Each repetition is one fresh process of load_runner, timed inside it around the load alone.
// Ours is LoadBitmapFile as the Open command calls it, every pel checked against the file. Peers:
// stb_image, SDL_LoadBMP and imlib2, each from the file into a 32-bit buffer. Floor: the file read
// into a fresh block and the bitmap's bytes written once, on the same kind of memory as ours.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/common/summary.h"
#include "bench/load/load_files.h"

namespace {

// Before each load the runner idles as long as a user takes to pick a file: memory freed by the
// previous load has by then gone back to the system (on a virtual machine, to the host).
constexpr int kDefaultIdleMs = 2000;
constexpr int kRepetitions = 5;
const char* const kVariants[] = {"ours", "stb_image", "SDL_LoadBMP", "imlib2", "floor"};

struct Setup {
    std::string data_dir;
    std::string runner;
    int idle_ms = kDefaultIdleMs;
};
Setup setup;

struct Times {
    double first, second;
};

// Runs not yet reported by the case that did not start them, by case and variant.
std::map<std::string, std::deque<double>> waiting;

bool RunOnce(const std::string& variant, const lx::bench::LoadFile& f, Times* times, std::string* why)
{
    std::string command = "'" + setup.runner + "' " + variant + " '" + setup.data_dir + "' " + f.file + " " +
                          std::to_string(setup.idle_ms);
    FILE* out = popen(command.c_str(), "r");
    if (!out) return *why = "cannot start load_runner", false;
    int got = std::fscanf(out, "%lf %lf", &times->first, &times->second);
    int status = pclose(out);
    if (got != 2 || status != 0) return *why = variant + " failed (see its message above)", false;
    return true;
}

void Case(benchmark::State& state, const lx::bench::LoadFile& f, const std::string& variant, bool second)
{
    std::string mine = std::string(f.name) + (second ? "-second/" : "-first/") + variant;
    std::string other = std::string(f.name) + (second ? "-first/" : "-second/") + variant;
    for (auto _ : state) {
        std::deque<double>& queue = waiting[mine];
        if (queue.empty()) {
            Times t;
            std::string why;
            if (!RunOnce(variant, f, &t, &why)) {
                state.SkipWithError(why.c_str());
                break;
            }
            queue.push_back(second ? t.second : t.first);
            waiting[other].push_back(second ? t.first : t.second);
        }
        state.SetIterationTime(queue.front() / 1000);
        queue.pop_front();
    }
}

std::string RunnerPath()
{
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "runner" / "load_runner").string();
}

void WarmPageCache(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount()) {
    }
}

}  // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/lx-load-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    setup.data_dir = pattern;
    setup.runner = RunnerPath();
    if (const char* idle = std::getenv("LX_LOAD_IDLE_MS")) setup.idle_ms = std::atoi(idle);
    std::string write = "'" + setup.runner + "' write '" + setup.data_dir + "'";
    if (std::system(write.c_str()) != 0) {
        std::fprintf(stderr, "load_bench: cannot write the files with %s\n", setup.runner.c_str());
        return 1;
    }
    for (const lx::bench::LoadFile& f : lx::bench::kLoadFiles) WarmPageCache(setup.data_dir + "/" + f.file);

    for (const lx::bench::LoadFile& f : lx::bench::kLoadFiles) {
        for (bool second : {false, true}) {
            for (const char* variant : kVariants) {
                std::string name = std::string(f.name) + (second ? "-second/" : "-first/") + variant;
                benchmark::RegisterBenchmark(name.c_str(), Case, f, std::string(variant), second)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Repetitions(kRepetitions);
            }
        }
    }
    std::printf("load: each load after %d ms of idleness; set LX_LOAD_IDLE_MS for another\n", setup.idle_ms);
    int status = lx::bench::RunWithSummary(argc, argv);
    std::filesystem::remove_all(setup.data_dir);
    return status;
}
