// What a blind user waits for: Orca's time from a key to its speech, with Orca 43 and
// speech-dispatcher running on the bench's display and a private session bus, on directories of
// 10,000 and 32,767 bitmap files:
//   orca-dialog-N: the key that opens the Open-file dialog (o in the File menu) to its first
//     utterance; the GTK peer opens the GTK file chooser on the same directory from a key.
//   orca-tab-N: Tab from the directory list into the file list to its first utterance; the GTK
//     chooser starts in its file list, so its peer is Shift+Tab back into it from Cancel.
//   orca-arrow-N: Down in the file list to the next item's utterance.
// The floor is Orca's own path from a key to speech: the echo of the same keys (key echo on). Each
// variant runs in a session of its own (orca_driver.py), every utterance of ours checked; a peer's
// step that Orca did not read as expected is left out and noted.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/process.h"
#include "bench/common/summary.h"

namespace {

constexpr int kRepetitions = 5;  // dialogs opened a variant; each gives three arrows
constexpr int kSizes[] = {10000, 32767};

// Measures by "CASE-N/VARIANT", in the order they came.
std::map<std::string, std::deque<double>> g_measures;
bool g_failed = false;

// One session of the driver: its RESULT lines into g_measures; false when it failed a check.
bool Drive(const std::string& who, const std::string& dir, int entries)
{
    std::string home = dir + "." + who;
    std::filesystem::create_directories(home);
    std::string out = home + "/results";
    pid_t pid = lx::bench::Spawn(
        {"dbus-run-session", "--", "/usr/bin/python3", LX_SOURCE_DIR "/bench/orca/orca_driver.py", who, dir,
         home, std::to_string(kRepetitions)},
        {"DBUS_SESSION_BUS_ADDRESS=", "NO_AT_BRIDGE=", "LX_PROGRAM=" LX_PROGRAM}, out.c_str());
    int status = 1;
    if (pid > 0) waitpid(pid, &status, 0);
    std::ifstream results(out);
    for (std::string line; std::getline(results, line);) {
        std::istringstream words(line);
        std::string tag, name;
        double ms = 0;
        words >> tag >> name >> ms;
        if (tag == "RESULT")
            g_measures["orca-" + name + "-" + std::to_string(entries) + "/" + who].push_back(ms);
        if (tag == "FAILED" || tag == "MISSED")
            std::printf("orca: %s (%s) %s: %s\n", who.c_str(), dir.c_str(),
                        tag == "FAILED" ? "failed" : "missed", line.c_str() + tag.size() + 1);
    }
    std::filesystem::remove_all(home);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Case(benchmark::State& state, const std::string& key)
{
    for (auto _ : state) {
        std::deque<double>& left = g_measures[key];
        if (left.empty()) {
            state.SkipWithError("no measure left");
            break;
        }
        state.SetIterationTime(left.front() / 1000);
        left.pop_front();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("LX_E2E_DISPLAY")) {
        std::vector<char*> args{const_cast<char*>("bash"),
                                const_cast<char*>(LX_SOURCE_DIR "/scripts/with-desktop.sh")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("bash", args.data());
        return 1;
    }
    for (const char* need : {"/usr/bin/orca", "/usr/bin/speech-dispatcher", "/usr/bin/dbus-run-session"}) {
        if (access(need, X_OK) != 0) return std::printf("orca: no %s, nothing measured\n", need), 0;
    }
    setenv("DISPLAY", std::getenv("LX_E2E_DISPLAY"), 1);
    char pattern[] = "/tmp/lx-orca-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::string root = pattern;
    for (int entries : kSizes) {
        std::string dir = root + "/e" + std::to_string(entries);
        std::filesystem::create_directories(dir);
        for (int i = 0; i < entries; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/F%05d.BMP", i);
            std::ofstream(dir + name).put('\0');
        }
        for (const char* who : {"ours", "gtk", "floor"}) g_failed = !Drive(who, dir, entries) || g_failed;
        for (const char* c : {"dialog", "tab", "arrow"})
            lx::bench::set_work("orca-" + std::string(c) + "-" + std::to_string(entries), entries / 1000.0,
                                "1000 entries");
    }
    std::filesystem::remove_all(root);
    for (const auto& [key, measures] : g_measures) {
        benchmark::RegisterBenchmark(key.c_str(), Case, key)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(static_cast<int>(measures.size()));
    }
    int status = lx::bench::RunWithSummary(argc, argv);
    if (g_failed) std::printf("orca: a check of what was said failed\n");
    return g_failed ? 1 : status;
}
