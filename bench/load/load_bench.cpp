// Loads of files in the page cache as a user meets them, on every CPU set of bench/common/cpu_sets.h.
// "-first": the first load in a fresh process; "-second": the next load in the same process while the
// first result is alive. Each repetition is one fresh process of load_runner on the set's CPUs, timed
// inside it around the load alone. Ours is LoadBitmapFile as the Open command calls it, every pel
// checked against the file. Peers: stb_image, SDL_LoadBMP and imlib2, each from the file into a
// 32-bit buffer. Floor: the file read into a fresh block and the bitmap's bytes written once, on the
// same kind of memory and the same workers as ours.
// How the cost grows: first loads of 24-bit files from 2048 x 2048 to 16384 x 16384 against imlib2
// and the floor, in milliseconds per MB of file, and the resident memory after the largest load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/common/cpu_sets.h"
#include "bench/common/summary.h"
#include "bench/load/load_files.h"

namespace {

// Before each load the runner idles as long as a user takes to pick a file: memory freed by the
// previous load has by then gone back to the system (on a virtual machine, to the host).
constexpr int kDefaultIdleMs = 2000;
constexpr int kRepetitions = 5;
const char* const kVariants[] = {"ours", "stb_image", "SDL_LoadBMP", "imlib2", "floor"};
const char* const kGrowthVariants[] = {"ours", "imlib2", "floor"};
constexpr double kMiB = 1024.0 * 1024.0;

struct Setup {
    std::string data_dir;
    std::string runner;
    int idle_ms = kDefaultIdleMs;
};
Setup setup;

struct Outcome {
    double first, second;
    double resident_mib;  // right after the first load
};

// Runs not yet reported by the case that did not start them, by case and variant.
std::map<std::string, std::deque<double>> waiting;
// Resident memory of ours after the first load, by case: the most of the repetitions.
std::map<std::string, double> resident;

void WarmPageCache(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount()) {
    }
}

bool RunOnce(const lx::bench::CpuSet& cpus, const std::string& variant, const lx::bench::LoadFile& f,
             Outcome* out, std::string* why)
{
    // The file in the page cache for each process: a file left unread for a while may be dropped.
    WarmPageCache(setup.data_dir + "/" + f.file);
    std::string command = cpus.taskset() + "'" + setup.runner + "' " + variant + " '" + setup.data_dir +
                          "' " + f.file + " " + std::to_string(setup.idle_ms) + (f.growth ? " 1" : " 2");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return *why = "cannot start load_runner", false;
    double kib = 0;
    int got = std::fscanf(pipe, "%lf %lf %lf", &out->first, &out->second, &kib);
    int status = pclose(pipe);
    if (got != 3 || status != 0) return *why = variant + " failed (see its message above)", false;
    out->resident_mib = kib / 1024;
    return true;
}

void Case(benchmark::State& state, const lx::bench::CpuSet& cpus, const lx::bench::LoadFile& f,
          const std::string& variant, bool second)
{
    std::string first_case = std::string(f.name) + "-first" + cpus.suffix;
    std::string second_case = std::string(f.name) + "-second" + cpus.suffix;
    std::string& mine = second ? second_case : first_case;
    for (auto _ : state) {
        std::deque<double>& queue = waiting[mine + "/" + variant];
        if (queue.empty()) {
            Outcome o;
            std::string why;
            if (!RunOnce(cpus, variant, f, &o, &why)) {
                state.SkipWithError(why.c_str());
                break;
            }
            waiting[first_case + "/" + variant].push_back(o.first);
            if (!f.growth) waiting[second_case + "/" + variant].push_back(o.second);
            if (variant == "ours") resident[first_case] = std::max(resident[first_case], o.resident_mib);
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
        std::filesystem::remove_all(setup.data_dir);
        return 1;
    }

    std::vector<lx::bench::CpuSet> sets = lx::bench::cpu_sets();
    for (const lx::bench::CpuSet& cpus : sets) {
        for (const lx::bench::LoadFile& f : lx::bench::kLoadFiles) {
            for (bool second : {false, true}) {
                if (second && f.growth) continue;
                std::string name = std::string(f.name) + (second ? "-second" : "-first") + cpus.suffix;
                if (f.growth || f.bits == 24)
                    lx::bench::set_work(name, double(load_file_bytes(f)) / 1e6, "MB");
                std::vector<const char*> variants(std::begin(kVariants), std::end(kVariants));
                if (f.growth) variants.assign(std::begin(kGrowthVariants), std::end(kGrowthVariants));
                for (const char* variant : variants) {
                    benchmark::RegisterBenchmark((name + "/" + variant).c_str(), Case, cpus, f,
                                                 std::string(variant), second)
                        ->Unit(benchmark::kMillisecond)
                        ->UseManualTime()
                        ->Iterations(1)
                        ->Repetitions(kRepetitions);
                }
            }
        }
    }
    std::printf("load: each load after %d ms of idleness; set LX_LOAD_IDLE_MS for another\n", setup.idle_ms);
    int status = lx::bench::RunWithSummary(argc, argv);

    // The largest load: nothing but its bitmap may stay resident after it (with 64 MiB to spare).
    const lx::bench::LoadFile& largest = *std::max_element(
        std::begin(lx::bench::kLoadFiles), std::end(lx::bench::kLoadFiles),
        [](const lx::bench::LoadFile& a, const lx::bench::LoadFile& b) { return a.side < b.side; });
    double bitmap = double(largest.side) * largest.side * 4 / kMiB, limit = bitmap + 64;
    for (const lx::bench::CpuSet& cpus : sets) {
        std::string name = std::string(largest.name) + "-first" + cpus.suffix;
        auto it = resident.find(name);
        if (it == resident.end()) continue;
        bool over = it->second > limit;
        std::printf(
            "memory %s ours, MiB, the most of %d runs: after the load %.0f (limit %.0f: the bitmap %.0f + "
            "64)%s\n",
            name.c_str(), kRepetitions, it->second, limit, bitmap, over ? " OVER THE LIMIT" : "");
        if (over) status = 1;
    }
    std::filesystem::remove_all(setup.data_dir);
    return status;
}
