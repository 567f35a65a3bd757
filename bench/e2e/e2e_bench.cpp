// The real program under Xvfb and openbox, side by side with feh (imlib2) on the same files in the
// same run, each load after two seconds of idleness as a user's (LX_E2E_IDLE_MS sets another), on
// every CPU set of bench/common/cpu_sets.h: the X server, the window manager, ours and feh all on the
// set's CPUs, while this process, which watches the screen, waits on the others. Ours: from Enter in
// the Open-file dialog to the picture on screen, the first load of a fresh process and the next one;
// feh: from its start to its first picture, and from the key for the next picture to that one. Then a
// resize of the window to 3840 x 2160 until the picture is on screen at that size. A picture counts
// as on screen when the middle row of the window shows the file's eight bands in order across the
// width the picture takes.
// The peer is feh scaling by nearest pel as ours does (--force-aliasing, "feh-aliased"); feh with
// its default smooth scaling, what a feh user sees, is a case of its own ("-feh-smooth"), against
// the same runs of ours.
// Start-up: from exec to the frame on screen, its menu bar and its erased client drawn, against feh
// from exec to its picture of a 512 x 512 file, both watched alike through the window manager's list
// of clients.
// Resident memory of ours is read once it idles after each load, and printed with its limits.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/cpu_sets.h"
#include "bench/common/process.h"
#include "bench/common/summary.h"
#include "bench/common/x11_windows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSide = 8192;
constexpr int kBands = 8;
constexpr int kRepetitions = 5;
constexpr int kWindowCx = 1600, kWindowCy = 1000;
constexpr int kLargeCx = 3840, kLargeCy = 2160;
constexpr int kSmallSide = 512;
constexpr double kMiB = 1024.0 * 1024.0;

using Bands = std::array<uint32_t, kBands>;
// Two pictures of eight vertical bands each; no colour of one is a colour of the other.
const Bands kFirstBands = {0xe03020, 0x20c040, 0x3050e0, 0xe0e040, 0xc040c0, 0x40d0d0, 0x808080, 0xf0a060};
const Bands kSecondBands = {0x602010, 0x106020, 0x102870, 0x707010, 0x601860, 0x106868, 0x303030, 0x785030};

std::string g_dir;
std::string g_suffix;         // of the CPU set, in every case's name
std::vector<int> g_measured;  // the set's CPUs; empty for all
std::vector<int> g_observer;  // where this process waits; empty for all
// Before each load, idleness as long as a user takes to pick a file (LX_E2E_IDLE_MS): memory freed
// before it has by then gone back to the system, as it has when a user loads a picture.
std::chrono::milliseconds g_idle{2000};

void WriteBands(const std::string& path, const Bands& bands, int side_pels = kSide)
{
    size_t row_bytes = size_t(side_pels) * 3;
    uint32_t off = 26, size = uint32_t(off + row_bytes * side_pels);
    uint8_t header[26] = {'B', 'M'};
    std::memcpy(&header[2], &size, 4);
    std::memcpy(&header[10], &off, 4);
    header[14] = 12;
    uint16_t side = uint16_t(side_pels), planes = 1, bits = 24;
    std::memcpy(&header[18], &side, 2);
    std::memcpy(&header[20], &side, 2);
    std::memcpy(&header[22], &planes, 2);
    std::memcpy(&header[24], &bits, 2);
    std::vector<uint8_t> row(row_bytes);
    for (int x = 0; x < side_pels; ++x) {
        uint32_t c = bands[size_t(x) * kBands / size_t(side_pels)];
        row[3 * x] = uint8_t(c), row[3 * x + 1] = uint8_t(c >> 8), row[3 * x + 2] = uint8_t(c >> 16);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = 0; y < side_pels; ++y)
        out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row_bytes));
}

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

Display* g_display = nullptr;

// The child takes the CPUs of the set from this process, which goes back to its own after.
pid_t Spawn(const std::vector<std::string>& args)
{
    if (!g_measured.empty()) lx::bench::pin_to(g_measured);
    pid_t pid = lx::bench::Spawn(args);
    if (!g_observer.empty()) lx::bench::pin_to(g_observer);
    return pid;
}

using lx::bench::Stop;

void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "e2e: '%s' failed\n", command.c_str());
}

std::vector<Window> WindowsOf(pid_t pid)
{
    return lx::bench::WindowsOf(g_display, pid);
}

// Waits for the process to show `count` windows; the first of them, 0 after 20 s.
std::vector<Window> WaitWindows(pid_t pid, size_t count)
{
    for (int i = 0; i < 4000; ++i) {
        std::vector<Window> w = WindowsOf(pid);
        if (w.size() == count) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

void Size(Window w, int* cx, int* cy)
{
    XWindowAttributes a;
    *cx = *cy = 0;
    if (XGetWindowAttributes(g_display, w, &a)) *cx = a.width, *cy = a.height;
}

// The band a pel shows, within a step of rounding per channel (a smoothing scaler's); -1 for none.
int BandOf(const Bands& bands, uint32_t pel)
{
    for (size_t i = 0; i < bands.size(); ++i) {
        bool near = true;
        for (int shift : {0, 8, 16})
            near = near && std::abs(int((pel >> shift) & 0xff) - int((bands[i] >> shift) & 0xff)) <= 3;
        if (near) return int(i);
    }
    return -1;
}

// The middle row of the window shows the bands in order, across the window's width or, for a
// picture kept square, across the smaller side (within 3 %).
bool ShowsBands(Window w, const Bands& bands, int want_cx, bool square)
{
    int cx, cy;
    Size(w, &cx, &cy);
    if (cx != want_cx || cy < 4) return false;
    XImage* image = XGetImage(g_display, w, 0, cy / 2, unsigned(cx), 1, AllPlanes, ZPixmap);
    if (!image) return false;
    struct Run {
        int band;
        int first, end;
    };
    std::vector<Run> runs;
    for (int x = 0; x < cx; ++x) {
        int band = BandOf(bands, uint32_t(XGetPixel(image, x, 0)) & 0xffffff);
        if (!runs.empty() && runs.back().band == band && runs.back().end == x) {
            runs.back().end = x + 1;
        } else {
            runs.push_back({band, x, x + 1});
        }
    }
    XDestroyImage(image);
    std::vector<Run> kept;
    for (const Run& r : runs) {
        if (r.end - r.first < 4 || r.band < 0) continue;
        if (!kept.empty() && kept.back().band == r.band) {
            kept.back().end = r.end;
        } else {
            kept.push_back(r);
        }
    }
    if (kept.size() != bands.size()) return false;
    for (size_t i = 0; i < bands.size(); ++i)
        if (kept[i].band != int(i)) return false;
    int span = kept.back().end - kept.front().first;
    int want = square ? std::min(cx, cy) : cx;
    return std::abs(span - want) * 100 <= 3 * want;
}

// Milliseconds from `start` until the window shows the bands; a negative value after 15 s. A look
// every millisecond: each costs the X server some work, which must not slow down what it measures.
double UntilShown(Clock::time_point start, Window w, const Bands& bands, int want_cx, bool square)
{
    while (Clock::now() - start < std::chrono::seconds(15)) {
        if (ShowsBands(w, bands, want_cx, square))
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

void Key(KeySym key)
{
    KeyCode code = XKeysymToKeycode(g_display, key);
    XTestFakeKeyEvent(g_display, code, True, 0);
    XTestFakeKeyEvent(g_display, code, False, 0);
    XFlush(g_display);
}

void Place(Window w, int cx, int cy)
{
    Run("xdotool windowmove --sync " + std::to_string(w) + " 0 0 windowsize --sync " + std::to_string(w) +
        " " + std::to_string(cx) + " " + std::to_string(cy) + " >/dev/null 2>&1");
}

size_t StatusKiB(pid_t pid, const char* field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    size_t n = strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return size_t(std::strtoull(line.c_str() + n + 1, nullptr, 10));
    return 0;
}

// CPU time that the process and its threads have used, in clock ticks.
unsigned long long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    unsigned long long ticks = 0;
    // After the name: state, then fields 4 to 13, then utime and stime.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::strtoull(field.c_str(), nullptr, 10);
    return ticks;
}

// Waits until the process has used no CPU for 150 ms (5 s at most): it has gone back to its wait
// for input, and what it leaves for that wait is done.
void WaitIdle(pid_t pid)
{
    unsigned long long last = CpuTicks(pid);
    int still = 0;
    for (int i = 0; i < 200 && still < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        unsigned long long now = CpuTicks(pid);
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

struct Outcome {
    double first = -1, second = -1, resize = -1;
    double rss_first = 0, rss_second = 0, peak = 0;  // MiB, once idle after each load
};

Outcome Ours()
{
    Outcome o;
    pid_t pid = Spawn({LX_PROGRAM, g_dir + "/"});
    std::vector<Window> frame = WaitWindows(pid, 1);
    if (frame.empty()) return Stop(pid), o;
    Window w = frame[0];
    Place(w, kWindowCx, kWindowCy);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto load = [&](const char* name, const Bands& bands) {
        Run("xdotool windowactivate --sync " + std::to_string(w) + " key alt+f Return >/dev/null 2>&1");
        // The dialog, not the pulled-down menu that the keys open and close on the way.
        Window dialog = 0;
        for (int tries = 0; tries < 400 && !dialog; ++tries) {
            for (Window x : WaitWindows(pid, 2)) {
                int cx, cy;
                Size(x, &cx, &cy);
                if (x != w && cx >= 300 && cy >= 200) dialog = x;
            }
            if (!dialog) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!dialog) return -1.0;
        Run("xdotool windowactivate --sync " + std::to_string(dialog) + " type " + name + " >/dev/null 2>&1");
        std::this_thread::sleep_for(g_idle);
        int cx, cy;
        Size(w, &cx, &cy);
        Clock::time_point start = Clock::now();
        Key(XK_Return);
        return UntilShown(start, w, bands, cx, false);
    };
    o.first = load("A.BMP", kFirstBands);
    WaitIdle(pid);
    o.rss_first = StatusKiB(pid, "VmRSS:") / 1024.0;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    o.second = load("B.BMP", kSecondBands);
    WaitIdle(pid);
    o.rss_second = StatusKiB(pid, "VmRSS:") / 1024.0;
    o.peak = StatusKiB(pid, "VmHWM:") / 1024.0;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Clock::time_point start = Clock::now();
    XResizeWindow(g_display, w, kLargeCx, kLargeCy);
    XFlush(g_display);
    o.resize = UntilShown(start, w, kSecondBands, kLargeCx, false);
    Stop(pid);
    return o;
}

// feh scaling by nearest pel as ours does, or (smooth) with its default smoothing.
Outcome Feh(bool smooth)
{
    Outcome o;
    std::string geometry = std::to_string(kWindowCx) + "x" + std::to_string(kWindowCy) + "+0+0";
    std::vector<std::string> args{"feh", "--geometry", geometry, "--scale-down"};
    if (!smooth) args.push_back("--force-aliasing");
    args.push_back(g_dir + "/A.BMP");
    args.push_back(g_dir + "/B.BMP");
    std::this_thread::sleep_for(g_idle);
    Clock::time_point start = Clock::now();
    pid_t pid = Spawn(args);
    std::vector<Window> shown = WaitWindows(pid, 1);
    if (shown.empty()) return Stop(pid), o;
    Window w = shown[0];
    int cx, cy;
    Size(w, &cx, &cy);
    o.first = UntilShown(start, w, kFirstBands, cx, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Run("xdotool windowactivate --sync " + std::to_string(w) + " >/dev/null 2>&1");
    std::this_thread::sleep_for(g_idle);
    start = Clock::now();
    Key(XK_space);
    o.second = UntilShown(start, w, kSecondBands, cx, true);
    o.rss_second = StatusKiB(pid, "VmRSS:") / 1024.0;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    start = Clock::now();
    XResizeWindow(g_display, w, kLargeCx, kLargeCy);
    XFlush(g_display);
    o.resize = UntilShown(start, w, kSecondBands, kLargeCx, true);
    Stop(pid);
    return o;
}

// The frame shows its first paint: a row across the middle of its client of the erase colour
// (white) but for the borders, and dark text (the menu bar's "File") in one of its first rows.
bool ShowsFrame(Window w)
{
    int cx, cy;
    Size(w, &cx, &cy);
    if (cx < 64 || cy < 64) return false;
    auto row = [&](int y, bool dark) {
        XImage* image = XGetImage(g_display, w, 0, y, unsigned(cx), 1, AllPlanes, ZPixmap);
        if (!image) return false;
        bool white = true, some_dark = false;
        for (int x = 8; x < cx - 8; ++x) {
            uint32_t pel = uint32_t(XGetPixel(image, x, 0)) & 0xffffff;
            white = white && pel == 0xffffff;
            some_dark =
                some_dark || ((pel >> 16) < 0x40 && ((pel >> 8) & 0xff) < 0x40 && (pel & 0xff) < 0x40);
        }
        XDestroyImage(image);
        return dark ? some_dark : white;
    };
    if (!row(cy / 2, false)) return false;
    for (int y = 2; y < 32; y += 2)
        if (row(y, true)) return true;
    return false;
}

// Milliseconds from `start` until a window of the process passes `shows`; negative after 15 s.
// Ours and feh are watched alike, a look every millisecond at the windows the window manager lists
// for the process: a look costs the X server a few requests, where a walk of the whole window tree
// (as WindowsOf does) costs it some twenty, on the CPUs of the start it measures.
template <typename Shows>
double UntilWindowShows(Clock::time_point start, pid_t pid, Shows shows)
{
    while (Clock::now() - start < std::chrono::seconds(15)) {
        for (Window w : lx::bench::ManagedWindowsOf(g_display, pid)) {
            if (shows(w)) return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// From exec to the frame on screen; negative when it did not show within 15 s.
double OursStart()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Clock::time_point start = Clock::now();
    pid_t pid = Spawn({LX_PROGRAM});
    double ms = UntilWindowShows(start, pid, ShowsFrame);
    Stop(pid);
    return ms;
}

// From exec to feh's picture of a 512 x 512 file, at its own size.
double FehStart()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Clock::time_point start = Clock::now();
    pid_t pid = Spawn({"feh", g_dir + "/SMALL.BMP"});
    double ms =
        UntilWindowShows(start, pid, [](Window w) { return ShowsBands(w, kFirstBands, kSmallSide, true); });
    Stop(pid);
    return ms;
}

std::map<std::string, std::deque<double>> g_waiting;
std::vector<Outcome> g_ours;

const char* const kCases[] = {"e2e-load-first", "e2e-load-second", "e2e-resize-3840x2160"};
// The peer, and feh as its users see it, in a case of its own beside the same runs of ours.
const char* const kPeer = "feh-aliased";
const char* const kSmooth = "feh-smooth";
const char* const kSmoothCase = "-feh-smooth";

void Case(benchmark::State& state, const std::string& which, const std::string& variant)
{
    for (auto _ : state) {
        std::deque<double>& mine = g_waiting[which + "/" + variant];
        if (mine.empty()) {
            Outcome o = variant == "ours" ? Ours() : Feh(variant == kSmooth);
            if (variant == "ours") g_ours.push_back(o);
            for (const char* c : kCases) {
                double ms = c == kCases[0] ? o.first : c == kCases[1] ? o.second : o.resize;
                std::string name = c + g_suffix;
                if (variant != kSmooth) g_waiting[name + "/" + variant].push_back(ms);
                if (variant != kPeer) g_waiting[name + kSmoothCase + "/" + variant].push_back(ms);
            }
        }
        double ms = mine.front();
        mine.pop_front();
        if (ms < 0) {
            state.SkipWithError("the picture did not appear");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

void StartCase(benchmark::State& state, const std::string& variant)
{
    for (auto _ : state) {
        double ms = variant == "ours" ? OursStart() : FehStart();
        if (ms < 0) {
            state.SkipWithError(variant == "ours" ? "the frame did not appear"
                                                  : "the picture did not appear");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

// Runs this program once per CPU set, each under a private X server and window manager started on
// the set's CPUs.
int RunEachCpuSet(int argc, char** argv)
{
    // Large enough for a 3840 x 2160 window with its decorations.
    setenv("LX_DESKTOP_SCREEN", "4096x2400x24", 1);
    std::vector<char*> args{const_cast<char*>("bash"),
                            const_cast<char*>(LX_SOURCE_DIR "/scripts/with-desktop.sh")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    int status = 0;
    for (const lx::bench::CpuSet& set : lx::bench::cpu_sets()) {
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            if (!set.all()) lx::bench::pin_to(set.cpus);
            setenv("LX_E2E_SUFFIX", set.suffix.c_str(), 1);
            setenv("LX_E2E_CPUS", set.all() ? "" : set.list().c_str(), 1);
            setenv("LX_E2E_OBSERVER", set.others_list().c_str(), 1);
            execvp("bash", args.data());
            _exit(127);
        }
        int child = 1;
        if (pid < 0 || waitpid(pid, &child, 0) < 0 || !WIFEXITED(child) || WEXITSTATUS(child) != 0)
            status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("LX_E2E_DISPLAY")) return RunEachCpuSet(argc, argv);
    const char* suffix = std::getenv("LX_E2E_SUFFIX");
    g_suffix = suffix ? suffix : "";
    g_measured = lx::bench::parse_cpu_list(std::getenv("LX_E2E_CPUS") ? std::getenv("LX_E2E_CPUS") : "");
    g_observer =
        lx::bench::parse_cpu_list(std::getenv("LX_E2E_OBSERVER") ? std::getenv("LX_E2E_OBSERVER") : "");
    if (!g_observer.empty()) lx::bench::pin_to(g_observer);
    if (const char* idle = std::getenv("LX_E2E_IDLE_MS")) g_idle = std::chrono::milliseconds(std::atoi(idle));
    setenv("DISPLAY", std::getenv("LX_E2E_DISPLAY"), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    g_display = XOpenDisplay(nullptr);
    if (!g_display) return std::fprintf(stderr, "e2e: no display\n"), 1;
    XSetErrorHandler(IgnoreXError);

    char pattern[] = "/tmp/lx-e2e-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    g_dir = pattern;
    WriteBands(g_dir + "/A.BMP", kFirstBands);
    WriteBands(g_dir + "/B.BMP", kSecondBands);
    WriteBands(g_dir + "/SMALL.BMP", kFirstBands, kSmallSide);
    Run("cat '" + g_dir + "/A.BMP' '" + g_dir + "/B.BMP' >/dev/null");  // into the page cache

    for (const char* variant : {"ours", "feh"}) {
        benchmark::RegisterBenchmark(("e2e-start" + g_suffix + "/" + variant).c_str(), StartCase,
                                     std::string(variant))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(2 * kRepetitions);
    }
    for (const char* which : kCases) {
        for (const char* peer : {kPeer, kSmooth}) {
            std::string name = which + g_suffix + (peer == kSmooth ? kSmoothCase : "");
            for (const char* variant : {"ours", peer}) {
                benchmark::RegisterBenchmark((name + "/" + variant).c_str(), Case, name, std::string(variant))
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Repetitions(kRepetitions);
            }
        }
    }
    int status = lx::bench::RunWithSummary(argc, argv);

    double bitmap = double(kSide) * kSide * 4 / kMiB, file = (26.0 + 3.0 * kSide * kSide) / kMiB;
    double rss_first = 0, rss_second = 0, peak = 0;
    for (const Outcome& o : g_ours) {
        rss_first = std::max(rss_first, o.rss_first);
        rss_second = std::max(rss_second, o.rss_second);
        peak = std::max(peak, o.peak);
    }
    bool over = rss_first > bitmap + 64 || rss_second > bitmap + 64 || peak > 2 * bitmap + file + 64;
    std::printf(
        "memory e2e%s ours, MiB, the most of %zu runs, once idle: after the first load %.0f (limit %.0f), "
        "after the second %.0f (limit %.0f), peak up to the end of the second load %.0f (limit %.0f)%s\n",
        g_suffix.c_str(), g_ours.size(), rss_first, bitmap + 64, rss_second, bitmap + 64, peak,
        2 * bitmap + file + 64, over ? " OVER THE LIMIT" : "");
    if (over) status = 1;
    XCloseDisplay(g_display);
    std::filesystem::remove_all(g_dir);
    return status;
}
