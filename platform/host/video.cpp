#include "platform/host/video.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/host/host_state.h"
#include "platform/host/quit_signal.h"
#include "platform/host/x11_compose.h"
#include "platform/host/x11_failure.h"

namespace lx::host {
namespace {

constexpr SIZEL kHeadlessDesktop{1600, 1000};

bool x11_required = false;  // set by the program's start, kept across resets

// Xlib's own handler ends the process on any error, and a request to a window that another client
// (or the host) has just destroyed is an error. Such races are harmless to us. Installed before SDL
// starts, because SDL keeps the handler it finds and puts it back when it quits, just before it
// closes its connections and so reads the errors still pending on them.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

// A connection to the X server that breaks (the server ended) cannot be used again, not even to
// destroy windows: Xlib's own handler calls exit(), whose destructors then wait on the dead
// connection for ever. End at once instead.
int lost_display(Display*)
{
    static const char message[] = "lantorix: lost the connection to the display\n";
    ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    _exit(0);
}

// The program's video: X11 alone, whatever SDL_VIDEODRIVER asks for (SDL 2.26's own Wayland
// path has no usable window surface, popups or dialog parents), and never SDL's offscreen
// fallback: without a usable display, `failure` says in one line which display and why.
bool start_x11_video(std::string* failure)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked && strcasecmp(asked, "x11") != 0)
        std::fprintf(stderr, "lantorix: SDL_VIDEODRIVER=%s is ignored: Lantorix runs on X11\n", asked);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        *failure = x_display_failure(display, {});
        return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    HeldStderr held;  // the X library prints a refusing server's reason itself
    if (start_video_composing_later([] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; })) return true;
    std::string said = held.take();
    std::string error = SDL_GetError();
    *failure =
        error == "x11 not available" ? x_display_failure(display, said) : "cannot start X11 video: " + error;
    return false;
}

}  // namespace

void require_x11()
{
    x11_required = true;
}

bool video_available(std::string* why)
{
    VideoState& v = state().video;
    if (!v.up && !v.failed) {
        // Without these the offscreen driver leaks and X11 recreates windows on their first surface;
        // the click that focuses a window must reach it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_APP_NAME, "Lantorix");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is WM_CLOSE's business
        XSetErrorHandler(ignore_x_error);
        XSetIOErrorHandler(lost_display);
        bool started = x11_required ? start_x11_video(&v.failure) : SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started) {
            v.up = true;
            v.failure.clear();
            SDL_StartTextInput();
            const char* driver = SDL_GetCurrentVideoDriver();
            if (driver && std::strcmp(driver, "x11") == 0) {
                auto quit = std::make_unique<QuitSignal>();
                if (quit->install()) v.quit_signal = std::move(quit);
            }
        } else {
            if (!x11_required) v.failure = std::string("cannot start SDL video: ") + SDL_GetError();
            v.failed = true;
        }
    }
    if (!v.up && why) *why = v.failure;
    return v.up;
}

bool headless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

SIZEL desktop_size()
{
    if (!state().video.up || headless()) return kHeadlessDesktop;
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return kHeadlessDesktop;
    return SIZEL{r.w, r.h};
}

int64_t flip_screen_y(int64_t y, int64_t cy)
{
    return int64_t{screen_height()} - y - cy;
}

LONG screen_height()
{
    if (!state().video.up || headless()) return kHeadlessDesktop.cy;
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0 || r.h <= 0) return kHeadlessDesktop.cy;
    return r.h;
}

}  // namespace lx::host
