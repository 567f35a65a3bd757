// Random input for the running program under X: keys, typing, clicks, double clicks, drags, wheel
// turns and resizes over its own windows (the frame, the pulled-down menu, both dialogs), through
// the XTEST extension, as a person's hands would give them. Every few actions the frame must answer
// a _NET_WM_PING. At the end the dialogs and menus are closed with Esc and the frame is asked to
// close, as its close button would.
//
//   soak_driver PID SEED ACTIONS SECONDS [SCRATCH_DIR]
//
// Exit status: 0 when every ping was answered and the program ended when asked; 1 otherwise, with
// the reason on standard error. SCRATCH_DIR, if given, gets files and directories made and removed
// while the program browses.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Kind { frame, dialog, popup, foreign };  // foreign: a menu of the window manager

struct Target {
    Window window;
    Kind kind;
    int x, y, width, height;  // on the screen
};

struct Soak {
    Display* dpy = nullptr;
    Window root = 0;
    int screen_width = 0, screen_height = 0;
    pid_t pid = 0;
    std::mt19937 rng;
    std::string scratch;
    Atom net_wm_pid, net_client_list, wm_protocols, net_wm_ping, wm_delete;
    KeyCode spare = 0;  // a key without symbols, lent to characters the keyboard map lacks
    std::map<std::string, int> counts;
    double slowest_ping_s = 0;

    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int percent) { return pick(100) < percent; }
    void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void sync() { XSync(dpy, False); }
};

// Windows come and go between a look at the list and a request about one of them.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

// Running: a process that has ended but is not yet waited for (a zombie) has ended.
bool program_alive(pid_t pid)
{
    if (kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t paren = line.rfind(')');
    return paren == std::string::npos || paren + 2 >= line.size() || line[paren + 2] != 'Z';
}

long cardinal(Soak& s, Window w, Atom property)
{
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(s.dpy, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
            Success &&
        data && n == 1 && format == 32)
        value = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return value;
}

bool geometry(Soak& s, Window w, Target* t, bool visible_only = true)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(s.dpy, w, &a) || (visible_only && a.map_state != IsViewable)) return false;
    Window child;
    if (!XTranslateCoordinates(s.dpy, w, s.root, 0, 0, &t->x, &t->y, &child)) return false;
    t->window = w;
    t->width = a.width;
    t->height = a.height;
    return true;
}

// The program's visible windows: managed ones from the window manager's list, and the pulled-down
// menus, which are override-redirect children of the root. With `hidden`, managed ones that are not
// shown too (an iconified frame).
std::vector<Target> program_windows(Soak& s, bool hidden = false)
{
    std::vector<Target> out;
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(s.dpy, s.root, s.net_client_list, 0, 1024, False, XA_WINDOW, &type, &format, &n,
                           &after, &data) == Success &&
        data) {
        auto* list = reinterpret_cast<Window*>(data);
        for (unsigned long i = 0; i < n; ++i) {
            Target t;
            if (cardinal(s, list[i], s.net_wm_pid) != s.pid || !geometry(s, list[i], &t, !hidden)) continue;
            Window owner = 0;
            t.kind = XGetTransientForHint(s.dpy, list[i], &owner) && owner ? Kind::dialog : Kind::frame;
            out.push_back(t);
        }
        XFree(data);
    }
    Window r, p, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(s.dpy, s.root, &r, &p, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes a;
            Target t;
            if (!XGetWindowAttributes(s.dpy, children[i], &a) || !a.override_redirect) continue;
            if (!geometry(s, children[i], &t)) continue;
            t.kind = cardinal(s, children[i], s.net_wm_pid) == s.pid ? Kind::popup : Kind::foreign;
            // The window manager keeps a tiny window of its own off the screen.
            bool on_screen = t.x + t.width > 0 && t.y + t.height > 0 && t.x < s.screen_width &&
                             t.y < s.screen_height && t.width > 4 && t.height > 4;
            if (t.kind == Kind::foreign && !on_screen) continue;
            out.push_back(t);
        }
        if (children) XFree(children);
    }
    return out;
}

const Target* frame_of(const std::vector<Target>& ws)
{
    for (const Target& t : ws) {
        if (t.kind == Kind::frame) return &t;
    }
    return nullptr;
}

// Whether the window under the point belongs to the program: nothing is ever clicked elsewhere
// (the root and the window manager have menus of their own).
bool ours_at(Soak& s, int x, int y)
{
    Window w = s.root, child = 0;
    int cx, cy;
    while (XTranslateCoordinates(s.dpy, s.root, w, x, y, &cx, &cy, &child) && child) w = child;
    for (Window at = w; at && at != s.root;) {
        if (cardinal(s, at, s.net_wm_pid) == s.pid) return true;
        Window r, parent, *children = nullptr;
        unsigned int n;
        if (!XQueryTree(s.dpy, at, &r, &parent, &children, &n)) return false;
        if (children) XFree(children);
        at = parent;
    }
    return false;
}

// A point inside the window and on the screen, or false when none is.
bool point_in(Soak& s, const Target& t, int* x, int* y)
{
    int left = std::max(t.x, 0), right = std::min(t.x + t.width, s.screen_width);
    int top = std::max(t.y, 0), bottom = std::min(t.y + t.height, s.screen_height);
    if (right - left < 2 || bottom - top < 2) return false;
    // Half the time near the top, where the menu bar, the lists' first rows and the fields are.
    int span = s.chance(50) ? std::min(bottom - top, 120) : bottom - top;
    *x = left + s.pick(right - left);
    *y = top + s.pick(span);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------

void key_event(Soak& s, KeyCode code, bool down)
{
    XTestFakeKeyEvent(s.dpy, code, down ? True : False, CurrentTime);
}

// Presses a key symbol with Shift if the map has it only there; one the map lacks is lent the
// spare key for the moment.
void tap(Soak& s, KeySym sym, bool alt = false, bool ctrl = false)
{
    KeyCode code = XKeysymToKeycode(s.dpy, sym);
    bool shift = false;
    if (code) {
        shift = XkbKeycodeToKeysym(s.dpy, code, 0, 0) != sym && XkbKeycodeToKeysym(s.dpy, code, 0, 1) == sym;
    } else {
        if (!s.spare) return;
        KeySym syms[2] = {sym, sym};
        XChangeKeyboardMapping(s.dpy, s.spare, 2, syms, 1);
        s.sync();
        code = s.spare;
    }
    KeyCode shift_code = XKeysymToKeycode(s.dpy, XK_Shift_L), alt_code = XKeysymToKeycode(s.dpy, XK_Alt_L),
            ctrl_code = XKeysymToKeycode(s.dpy, XK_Control_L);
    if (ctrl) key_event(s, ctrl_code, true);
    if (alt) key_event(s, alt_code, true);
    if (shift) key_event(s, shift_code, true);
    key_event(s, code, true);
    key_event(s, code, false);
    if (shift) key_event(s, shift_code, false);
    if (alt) key_event(s, alt_code, false);
    if (ctrl) key_event(s, ctrl_code, false);
    s.sync();
}

void type_text(Soak& s, const std::u32string& text)
{
    for (char32_t c : text) {
        KeySym sym = c < 0x100 ? static_cast<KeySym>(c) : static_cast<KeySym>(0x01000000 | c);
        if (c == U'\n') sym = XK_Return;
        tap(s, sym);
    }
}

KeyCode find_spare_key(Display* dpy)
{
    int low, high, per;
    XDisplayKeycodes(dpy, &low, &high);
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(low), high - low + 1, &per);
    KeyCode spare = 0;
    for (int k = high; k >= low && !spare; --k) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && map[(k - low) * per + i] == NoSymbol;
        if (empty) spare = static_cast<KeyCode>(k);
    }
    XFree(map);
    return spare;
}

// Keys a person uses in the program; none of them is the window manager's (Alt goes only with
// letters and digits).
const KeySym kKeys[] = {XK_Tab,       XK_Return, XK_Escape, XK_Up,       XK_Down,      XK_Left,   XK_Right,
                        XK_Home,      XK_End,    XK_Prior,  XK_Next,     XK_BackSpace, XK_Delete, XK_space,
                        XK_F10,       XK_Insert, XK_a,      XK_b,        XK_o,         XK_x,      XK_period,
                        XK_backslash, XK_colon,  XK_1,      XK_asterisk, XK_KP_Enter};

const std::u32string kWords[] = {
    U"..",
    U"\\",
    U"x.bmp",
    U"c:",
    U"d:\\",
    U"*.bmp",
    U"deep",
    U"DDDDDDDD.DD1",
    U"many",
    U"malformed",
    U"good",
    U"a",
    U"big.bmp",
    U"fifo.bmp",
    U"dir.bmp",
    U"loop",
    U"..\\..\\..",
    U"\\deep\\",
    U"q:x.bmp",
    U"caf\u00e9",
    U"\u20ac.bmp",
    U"\u00fc\u00df",
    U"averylongname.bmp",
    U"good\\pal8.bmp",
    U"MYHO~",
    U"case.bmp",
    U"\\\\\\",
    U"?",
};

std::u32string random_text(Soak& s)
{
    std::u32string text;
    int parts = 1 + s.pick(3);
    for (int i = 0; i < parts; ++i) {
        if (i) text += s.chance(50) ? U"\\" : U"";
        text += kWords[s.pick(static_cast<int>(std::size(kWords)))];
    }
    if (s.chance(10)) text += std::u32string(60 + s.pick(40), U'n');
    return text;
}

// ---------------------------------------------------------------------------------------------
// Pointer
// ---------------------------------------------------------------------------------------------

void move_to(Soak& s, int x, int y)
{
    XTestFakeMotionEvent(s.dpy, -1, x, y, CurrentTime);
    s.sync();
}

void button(Soak& s, unsigned int b, bool down)
{
    XTestFakeButtonEvent(s.dpy, b, down ? True : False, CurrentTime);
    s.sync();
}

bool click_at(Soak& s, const Target& t, unsigned int b, int times)
{
    int x, y;
    if (!point_in(s, t, &x, &y)) return false;
    move_to(s, x, y);
    for (int i = 0; i < times; ++i) {
        // A click may close the window it was on (a pull-down, a dialog): the next one looks again.
        if (!ours_at(s, x, y)) return i > 0;
        button(s, b, true);
        button(s, b, false);
        if (i + 1 < times) s.pause_ms(30);
    }
    return true;
}

bool drag_in(Soak& s, const Target& t)
{
    int x, y, x2, y2;
    if (!point_in(s, t, &x, &y) || !point_in(s, t, &x2, &y2)) return false;
    move_to(s, x, y);
    if (!ours_at(s, x, y)) return false;
    button(s, 1, true);
    int steps = 2 + s.pick(8);
    for (int i = 1; i <= steps; ++i) {
        move_to(s, x + (x2 - x) * i / steps, y + (y2 - y) * i / steps);
        s.pause_ms(5);
    }
    button(s, 1, false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Liveness and the end
// ---------------------------------------------------------------------------------------------

// A WM_PROTOCOLS message to the window's client, as a window manager sends it.
void send_protocol(Soak& s, Window w, Atom protocol, long stamp, long data)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = s.wm_protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(protocol);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = data;
    XSendEvent(s.dpy, w, False, NoEventMask, &e);
    s.sync();
}

// Sends _NET_WM_PING to the window and waits for the answer on the root.
bool answers(Soak& s, Window w, double timeout_s)
{
    static long serial = 1;
    long stamp = ++serial;
    send_protocol(s, w, s.net_wm_ping, stamp, static_cast<long>(w));
    Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < timeout_s) {
        while (XPending(s.dpy)) {
            XEvent got;
            XNextEvent(s.dpy, &got);
            if (got.type == ClientMessage && got.xclient.message_type == s.wm_protocols &&
                static_cast<Atom>(got.xclient.data.l[0]) == s.net_wm_ping && got.xclient.data.l[1] == stamp) {
                s.slowest_ping_s =
                    std::max(s.slowest_ping_s, std::chrono::duration<double>(Clock::now() - start).count());
                return true;
            }
        }
        if (!program_alive(s.pid)) return false;
        s.pause_ms(2);
    }
    return false;
}

void close_request(Soak& s, Window w)
{
    send_protocol(s, w, s.wm_delete, CurrentTime, 0);
}

// Esc on every menu and dialog until only the frame is left, then the frame's close request;
// again until the program has ended.
bool finish(Soak& s, double timeout_s)
{
    Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < timeout_s) {
        if (!program_alive(s.pid)) return true;
        std::vector<Target> ws = program_windows(s);
        bool others = false;
        for (const Target& t : ws) {
            if (t.kind == Kind::frame) continue;
            others = true;
            if (t.kind == Kind::dialog) XSetInputFocus(s.dpy, t.window, RevertToParent, CurrentTime);
            tap(s, XK_Escape);
        }
        if (!others) {
            if (const Target* f = frame_of(ws)) {
                XSetInputFocus(s.dpy, f->window, RevertToParent, CurrentTime);
                tap(s, XK_Escape);  // out of menu mode, if it is in it
                close_request(s, f->window);
            }
        }
        s.pause_ms(300);
    }
    return !program_alive(s.pid);
}

// ---------------------------------------------------------------------------------------------
// Actions
// ---------------------------------------------------------------------------------------------

void change_scratch(Soak& s)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* names[] = {"new.bmp", "NEW.BMP", "Sub Dir", "sub", "x.bmp", "A Long File Name.bmp"};
    fs::path p = fs::path(s.scratch) / names[s.pick(static_cast<int>(std::size(names)))];
    if (fs::exists(p, ec)) {
        fs::remove_all(p, ec);
    } else if (p.filename().string().find('.') == std::string::npos) {
        fs::create_directory(p, ec);
    } else {
        std::ofstream(p) << "BM";
    }
}

// The window manager applies a resize when it gets to it; until then the window's places are
// stale, and a click meant for it could land on a title bar or the root.
void resize(Soak& s, const Target& frame, int width, int height)
{
    XResizeWindow(s.dpy, frame.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    s.sync();
    Clock::time_point start = Clock::now();
    Target now;
    while (std::chrono::duration<double>(Clock::now() - start).count() < 2 &&
           geometry(s, frame.window, &now) && now.width == frame.width && now.height == frame.height &&
           (width != frame.width || height != frame.height))
        s.pause_ms(5);
    s.pause_ms(30);
}

// One random action on one of the program's windows; the name of what was done.
const char* act(Soak& s, const std::vector<Target>& ws)
{
    const Target* frame = frame_of(ws);
    // Mostly on the window that is on top for the person: a menu, else a dialog, else the frame.
    const Target* top = frame;
    for (const Target& t : ws) {
        if (t.kind == Kind::dialog && (!top || top->kind == Kind::frame)) top = &t;
    }
    for (const Target& t : ws) {
        if (t.kind == Kind::popup) top = &t;
    }
    const Target& on = s.chance(80) || ws.empty() ? *top : ws[s.pick(static_cast<int>(ws.size()))];
    int roll = s.pick(100);
    if (roll < 30) {
        KeySym k = kKeys[s.pick(static_cast<int>(std::size(kKeys)))];
        tap(s, k, false, s.chance(3));
        return "key";
    }
    if (roll < 36) {
        const KeySym mnemonics[] = {XK_f, XK_o, XK_b, XK_a, XK_x, XK_1};
        tap(s, mnemonics[s.pick(static_cast<int>(std::size(mnemonics)))], true);
        return "alt-key";
    }
    if (roll < 44) {
        type_text(s, random_text(s));
        if (s.chance(60)) tap(s, XK_Return);
        return "typing";
    }
    if (roll < 64) return click_at(s, on, s.chance(90) ? 1 : 2 + s.pick(2), 1) ? "click" : "missed";
    if (roll < 76) return click_at(s, on, 1, 2) ? "double-click" : "missed";
    if (roll < 83) return drag_in(s, on) ? "drag" : "missed";
    if (roll < 87) return click_at(s, on, s.chance(50) ? 4 : 5, 1 + s.pick(3)) ? "wheel" : "missed";
    if (roll < 91 && frame) {
        resize(s, *frame, 60 + s.pick(1400), 40 + s.pick(850));
        return "resize";
    }
    if (roll < 96) {
        // The menu's way to both dialogs.
        tap(s, XK_f, true);
        s.pause_ms(20);
        tap(s, s.chance(70) ? XK_o : XK_b);
        return "menu-command";
    }
    if (!s.scratch.empty()) {
        change_scratch(s);
        return "file-change";
    }
    return "idle";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: soak_driver PID SEED ACTIONS SECONDS [SCRATCH_DIR]\n");
        return 2;
    }
    Soak s;
    s.pid = static_cast<pid_t>(atol(argv[1]));
    unsigned long seed = strtoul(argv[2], nullptr, 10);
    long actions = atol(argv[3]);
    double seconds = atof(argv[4]);
    if (argc > 5) s.scratch = argv[5];
    s.rng.seed(static_cast<std::mt19937::result_type>(seed));
    // Sanitizer builds answer more slowly; a window that stays silent this long has stopped.
    double ping_timeout = getenv("LX_SOAK_PING_TIMEOUT") ? atof(getenv("LX_SOAK_PING_TIMEOUT")) : 30;

    XSetErrorHandler(ignore_x_error);
    s.dpy = XOpenDisplay(nullptr);
    if (!s.dpy) {
        fprintf(stderr, "soak: no display\n");
        return 1;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(s.dpy, &event, &error, &major, &minor)) {
        fprintf(stderr, "soak: the X server has no XTEST\n");
        return 1;
    }
    s.root = DefaultRootWindow(s.dpy);
    s.screen_width = DisplayWidth(s.dpy, DefaultScreen(s.dpy));
    s.screen_height = DisplayHeight(s.dpy, DefaultScreen(s.dpy));
    s.net_wm_pid = XInternAtom(s.dpy, "_NET_WM_PID", False);
    s.net_client_list = XInternAtom(s.dpy, "_NET_CLIENT_LIST", False);
    s.wm_protocols = XInternAtom(s.dpy, "WM_PROTOCOLS", False);
    s.net_wm_ping = XInternAtom(s.dpy, "_NET_WM_PING", False);
    s.wm_delete = XInternAtom(s.dpy, "WM_DELETE_WINDOW", False);
    s.spare = find_spare_key(s.dpy);
    XSelectInput(s.dpy, s.root, SubstructureNotifyMask);

    Clock::time_point start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    long done = 0, pings = 0;
    int status = 0;
    for (; done < actions && elapsed() < seconds; ++done) {
        std::vector<Target> ws = program_windows(s);
        const Target* frame = frame_of(ws);
        if (!frame) {
            bool hidden = frame_of(program_windows(s, true)) != nullptr;
            fprintf(stderr, "soak: after %ld actions the frame is %s\n", done,
                    hidden                 ? "hidden"
                    : program_alive(s.pid) ? "gone"
                                           : "gone (the program ended)");
            status = 1;
            break;
        }
        // A menu of the window manager takes the keyboard: closed first. Input never aims at one.
        if (std::any_of(ws.begin(), ws.end(), [](const Target& t) { return t.kind == Kind::foreign; })) {
            tap(s, XK_Escape);
            s.counts["(window manager's menu closed)"]++;
            continue;
        }
        for (const Target& t : ws) {
            if (t.kind == Kind::dialog) s.counts["(dialog up)"]++;
            if (t.kind == Kind::popup) s.counts["(menu up)"]++;
        }
        s.counts[act(s, ws)]++;
        s.pause_ms(2 + s.pick(6));
        if (done % 20 == 19) {
            ++pings;
            if (!answers(s, frame->window, ping_timeout)) {
                fprintf(stderr, "soak: after %ld actions the frame did not answer within %.0f s%s\n",
                        done + 1, ping_timeout, program_alive(s.pid) ? "" : " (the program ended)");
                status = 1;
                break;
            }
        }
    }
    if (status == 0 && !finish(s, ping_timeout * 2)) {
        fprintf(stderr, "soak: the program did not end when asked\n");
        status = 1;
    }

    printf("soak: seed %lu, %ld actions in %.1f s, %ld pings (slowest %.2f s):", seed, done, elapsed(), pings,
           s.slowest_ping_s);
    for (const auto& [what, n] : s.counts) printf(" %s %d", what.c_str(), n);
    printf("\n");
    XCloseDisplay(s.dpy);
    return status;
}
