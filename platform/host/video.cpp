#include "platform/host/video.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/host/desktop_identity.h"
#include "platform/host/host_state.h"
#include "platform/host/quit_signal.h"

namespace lx::host {
namespace {

constexpr SIZEL kHeadlessDesktop{1600, 1000};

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

}  // namespace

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
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", kProgramName, 1);  // the app id, as the desktop entry is named
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is WM_CLOSE's business
        XSetErrorHandler(ignore_x_error);
        XSetIOErrorHandler(lost_display);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            v.up = true;
            v.failure.clear();
            SDL_StartTextInput();
            const char* driver = SDL_GetCurrentVideoDriver();
            if (driver && std::strcmp(driver, "x11") == 0) {
                auto quit = std::make_unique<QuitSignal>();
                if (quit->install()) v.quit_signal = std::move(quit);
            }
        } else {
            v.failure = SDL_GetError();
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

LONG screen_height()
{
    if (!state().video.up || headless()) return kHeadlessDesktop.cy;
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0 || r.h <= 0) return kHeadlessDesktop.cy;
    return r.h;
}

}  // namespace lx::host
