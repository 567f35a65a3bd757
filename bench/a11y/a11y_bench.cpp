// The accessibility bridge's cost to a user, with the real program under a private Xvfb, openbox
// and a private session bus:
//   a11y-startup: from the start of the program to its frame on screen, without an accessibility
//     bus (the tests' DBUS_SESSION_BUS_ADDRESS=disabled:), against NO_AT_BRIDGE=1 (the bridge
//     skipped at once: the floor), a session bus without an accessibility bus, and the bridge on.
//   a11y-libraries: what the bridge's libraries (ATK, GObject, the ATK bridge) add to every start
//     without a bus: a fresh process that loads the shared libraries the program has mapped once
//     its frame is on screen, against one that loads the same without the bridge's (the floor).
//   a11y-dialog-100000: the Open-file dialog on a directory of 100,000 entries, from the key that
//     chooses Open... to the dialog on screen, with the bridge on and an AT-SPI client listening to
//     every event, against the program without a bus.
// Fresh processes and windows each time; the client's events are counted to check that it heard.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/process.h"
#include "bench/common/summary.h"
#include "bench/common/x11_windows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepetitions = 11;
constexpr int kEntries = 100000;

Display* g_display = nullptr;
std::string g_self, g_dir, g_bus, g_events;
// The shared libraries the program has mapped at start without a bus, and those of the bridge.
std::vector<std::string> g_libraries, g_bridge_libraries;
pid_t g_launcher = 0, g_client = 0;

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

using lx::bench::Spawn;
using lx::bench::Stop;

std::vector<Window> WindowsOf(pid_t pid)
{
    return lx::bench::WindowsOf(g_display, pid);
}

// Drawn: the pel in the middle of the window's top band is no longer the server's black.
bool Drawn(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(g_display, w, &a) || a.width < 4 || a.height < 4) return false;
    XImage* image = XGetImage(g_display, w, a.width / 2, 4, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    bool drawn = (XGetPixel(image, 0, 0) & 0xffffff) != 0;
    XDestroyImage(image);
    return drawn;
}

// Waits (up to 20 s) until the process shows `count` windows, the newest drawn; the one not in
// `known`, or 0.
Window WaitDrawn(pid_t pid, size_t count, const std::vector<Window>& known)
{
    Clock::time_point start = Clock::now();
    while (Ms(start) < 20000) {
        std::vector<Window> w = WindowsOf(pid);
        if (w.size() == count) {
            for (Window x : w) {
                if (std::find(known.begin(), known.end(), x) == known.end() && Drawn(x)) return x;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return 0;
}

void Key(KeySym key, KeySym modifier = 0)
{
    KeyCode m = modifier ? XKeysymToKeycode(g_display, modifier) : 0;
    KeyCode code = XKeysymToKeycode(g_display, key);
    if (m) XTestFakeKeyEvent(g_display, m, True, 0);
    XTestFakeKeyEvent(g_display, code, True, 0);
    XTestFakeKeyEvent(g_display, code, False, 0);
    if (m) XTestFakeKeyEvent(g_display, m, False, 0);
    XFlush(g_display);
}

std::vector<std::string> Environment(const std::string& variant)
{
    if (variant == "floor") return {"DBUS_SESSION_BUS_ADDRESS=disabled:", "NO_AT_BRIDGE=1"};
    if (variant == "session-without-a11y-bus" || variant == "bridge-on")
        return {"DBUS_SESSION_BUS_ADDRESS=" + g_bus, "NO_AT_BRIDGE="};
    return {"DBUS_SESSION_BUS_ADDRESS=disabled:", "NO_AT_BRIDGE="};
}

void StartAccessibilityBus()
{
    g_launcher = Spawn({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
                       {"DBUS_SESSION_BUS_ADDRESS=" + g_bus});
    for (int i = 0; i < 200; ++i) {
        if (XInternAtom(g_display, "AT_SPI_BUS", True) != None) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A client that listens to everything the program says, as a screen reader does.
    const char* listener =
        "import pyatspi, sys\n"
        "def heard(e):\n"
        "    print(e.type, flush=True)\n"
        "for t in ('object:', 'window:', 'focus:'):\n"
        "    pyatspi.Registry.registerEventListener(heard, t)\n"
        "pyatspi.Registry.start()\n";
    g_client =
        Spawn({"/usr/bin/python3", "-c", listener}, {"DBUS_SESSION_BUS_ADDRESS=" + g_bus}, g_events.c_str());
    std::this_thread::sleep_for(std::chrono::seconds(2));
}

double StartUp(const std::string& variant)
{
    Clock::time_point start = Clock::now();
    pid_t pid = Spawn({LX_PROGRAM}, Environment(variant));
    Window frame = WaitDrawn(pid, 1, {});
    double ms = frame ? Ms(start) : -1;
    Stop(pid);
    return ms;
}

bool BridgeLibrary(const std::string& path)
{
    std::string name = std::filesystem::path(path).filename();
    for (const char* b :
         {"libatk-1.0.so", "libatk-bridge-2.0.so", "libgobject-2.0.so", "liblantorix-atk.so"}) {
        if (name.rfind(b, 0) == 0) return true;
    }
    return false;
}

// What the program maps once its frame is on screen: its shared libraries but the loader's own.
void FindLibraries()
{
    pid_t pid = Spawn({LX_PROGRAM}, Environment("ours"));
    if (WaitDrawn(pid, 1, {})) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        for (std::string line; std::getline(maps, line);) {
            size_t at = line.find('/');
            if (at == std::string::npos) continue;
            std::string path = line.substr(at);
            if (path.find(".so") == std::string::npos || path.find("/ld-linux") != std::string::npos)
                continue;
            if (std::find(g_libraries.begin(), g_libraries.end(), path) != g_libraries.end()) continue;
            g_libraries.push_back(path);
            if (BridgeLibrary(path)) g_bridge_libraries.push_back(path);
        }
    }
    Stop(pid);
    std::printf("a11y: the program maps %zu shared libraries at start without a bus, %zu of the bridge%s\n",
                g_libraries.size(), g_bridge_libraries.size(), g_bridge_libraries.empty() ? "" : ":");
    for (const std::string& b : g_bridge_libraries) std::printf("  %s\n", b.c_str());
    std::fflush(stdout);  // before the benchmark library's own output
}

double Libraries(const std::string& variant)
{
    std::vector<std::string> args{g_self, "--load"};
    for (const std::string& l : g_libraries) {
        if (variant == "ours" || !BridgeLibrary(l)) args.push_back(l);
    }
    if (args.size() == 2) return -1;  // the program's libraries were not found
    Clock::time_point start = Clock::now();
    pid_t pid = Spawn(args);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ms(start) : -1;
}

// The program in the large directory: each repetition opens the dialog by its mnemonic keys and
// closes it with Esc.
std::vector<double> Dialogs(const std::string& variant)
{
    std::vector<double> times;
    std::vector<std::string> env = Environment(variant);
    env.push_back("LANTORIX_DRIVES=C=" + g_dir);
    std::filesystem::current_path(g_dir);
    pid_t pid = Spawn({LX_PROGRAM}, env);
    Window frame = WaitDrawn(pid, 1, {});
    if (!frame) return Stop(pid), times;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int i = 0; i < kRepetitions; ++i) {
        int activated = std::system(
            ("xdotool windowactivate --sync " + std::to_string(frame) + " >/dev/null 2>&1").c_str());
        (void)activated;  // one that fails leaves the keys to whichever window has the focus
        Key(XK_f, XK_Alt_L);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Clock::time_point start = Clock::now();
        Key(XK_o);
        Window dialog = WaitDrawn(pid, 2, {frame});
        times.push_back(dialog ? Ms(start) : -1);
        if (!dialog) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Key(XK_Escape);
        for (int k = 0; k < 400 && WindowsOf(pid).size() > 1; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    Stop(pid);
    return times;
}

std::map<std::string, std::deque<double>> g_waiting;

void Case(benchmark::State& state, const std::string& which, const std::string& variant)
{
    std::string key = which + "/" + variant;
    bool bridge = variant == "bridge-on" || (which == "a11y-dialog-100000" && variant == "ours");
    if (bridge && !g_launcher) StartAccessibilityBus();
    for (auto _ : state) {
        if (g_waiting[key].empty()) {
            if (which == "a11y-startup") g_waiting[key].push_back(StartUp(variant));
            if (which == "a11y-libraries") g_waiting[key].push_back(Libraries(variant));
            if (which == "a11y-dialog-100000") {
                for (double ms : Dialogs(bridge ? "bridge-on" : "no-bus")) g_waiting[key].push_back(ms);
            }
        }
        double ms = g_waiting[key].empty() ? -1 : g_waiting[key].front();
        if (!g_waiting[key].empty()) g_waiting[key].pop_front();
        if (ms < 0) {
            state.SkipWithError("the window did not appear");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

void Register(const std::string& which, const std::vector<std::string>& variants)
{
    for (const std::string& v : variants) {
        benchmark::RegisterBenchmark((which + "/" + v).c_str(), Case, which, v)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(kRepetitions);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The helper process of a11y-libraries: the libraries named, each loaded or the run fails.
    if (argc > 1 && std::strcmp(argv[1], "--load") == 0) {
        for (int i = 2; i < argc; ++i) {
            if (!dlopen(argv[i], RTLD_LAZY | RTLD_GLOBAL)) return 1;
        }
        return 0;
    }
    if (!std::getenv("LX_E2E_DISPLAY")) {
        std::vector<char*> args{const_cast<char*>("bash"),
                                const_cast<char*>(LX_SOURCE_DIR "/scripts/with-desktop.sh")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("bash", args.data());
        return 1;
    }
    g_self = std::filesystem::canonical("/proc/self/exe");
    setenv("DISPLAY", std::getenv("LX_E2E_DISPLAY"), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_display = XOpenDisplay(nullptr);
    if (!g_display) return std::fprintf(stderr, "a11y: no display\n"), 1;
    XSetErrorHandler(IgnoreXError);

    // A session bus of our own; the accessibility bus comes up only for the cases that want it.
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    char address[512] = {}, pid_text[32] = {};
    if (!daemon || !std::fgets(address, sizeof address, daemon) ||
        !std::fgets(pid_text, sizeof pid_text, daemon))
        return std::fprintf(stderr, "a11y: no session bus\n"), 1;
    pclose(daemon);
    g_bus = address;
    g_bus.erase(g_bus.find_last_not_of("\n") + 1);
    pid_t bus_pid = std::atoi(pid_text);

    char pattern[] = "/tmp/lx-a11y-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    g_dir = pattern;
    for (int i = 0; i < kEntries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/F%06d.BMP", i);
        std::ofstream(g_dir + name).put('\0');
    }
    g_events = g_dir + ".events";

    FindLibraries();
    // In this order: the cases without an accessibility bus run before it comes up.
    Register("a11y-libraries", {"ours", "floor"});
    Register("a11y-startup", {"ours", "floor", "session-without-a11y-bus", "bridge-on"});
    Register("a11y-dialog-100000", {"ours", "floor"});
    int status = lx::bench::RunWithSummary(argc, argv);

    size_t heard = 0;
    std::ifstream events(g_events);
    for (std::string line; std::getline(events, line);) ++heard;
    std::printf("a11y: the listening client heard %zu events\n", heard);
    if (heard == 0) status = 1;  // the bridge was not on after all

    Stop(g_client);
    Stop(g_launcher);
    kill(bus_pid, SIGTERM);
    XCloseDisplay(g_display);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(g_dir);
    std::filesystem::remove(g_events);
    return status;
}
