// The X connection: SDL's video brought up on it, Xlib's error handlers, the connection behind a
// window, and what the wait for input needs to poll it.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/host/x11.h"
#include "platform/host/x11_compose.h"
#include "platform/host/x11_failure.h"
#include "platform/host/x11_window.h"

namespace lx::host::x11 {
namespace {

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

void install_error_handlers()
{
    XSetErrorHandler(ignore_x_error);
    XSetIOErrorHandler(lost_display);
}

// SDL 2.26's own Wayland path has no usable window surface, popups or dialog parents, and its
// offscreen fallback shows nothing: X11 or nothing.
bool start_video(std::string* failure)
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

Display* display_of(SDL_Window* w)
{
    auto x = x_window(w);
    return x ? x->display : nullptr;
}

int wait_descriptor(Display* d, bool* queued)
{
    XFlush(d);
    *queued = XEventsQueued(d, QueuedAlready) > 0;
    return ConnectionNumber(d);
}

}  // namespace lx::host::x11
