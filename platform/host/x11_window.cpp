// The X11 side of a top-level window: its X window, the shared framebuffer, releases of buttons
// held as it goes, the bell and the flush of the connection.
#include "platform/host/x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/host/events.h"
#include "platform/host/x11.h"
#include "platform/host/x11_shm_framebuffer.h"

namespace lx::host::x11 {

std::optional<XWindow> x_window(SDL_Window* w)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return XWindow{info.info.x11.display, info.info.x11.window};
}

std::unique_ptr<SharedFramebuffer> shared_framebuffer(SDL_Window* w)
{
    auto x = x_window(w);
    if (!x) return nullptr;
    return ShmFramebuffer::create(x->display, x->window);
}

void release_buttons(SDL_Window* w, uint32_t held)
{
    auto x = x_window(w);
    if (!x) return;
    Display* d = x->display;
    for (int b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b) {
        if (!(held & SDL_BUTTON(b))) continue;
        XEvent e{};
        e.xbutton.type = ButtonRelease;
        e.xbutton.display = d;
        e.xbutton.window = x->window;
        e.xbutton.root = DefaultRootWindow(d);
        e.xbutton.time = CurrentTime;
        e.xbutton.button = b <= SDL_BUTTON_RIGHT ? static_cast<unsigned>(b) : static_cast<unsigned>(b + 4);
        e.xbutton.same_screen = True;
        // An empty event mask: the event goes to the client that made the window, SDL.
        if (XSendEvent(d, x->window, False, NoEventMask, &e)) drop_host_release(b);
    }
    XSync(d, False);   // the releases are back in the connection's queue
    SDL_PumpEvents();  // and SDL has taken them in, in order with what came before
}

bool bell(SDL_Window* w)
{
    Display* d = display_of(w);
    if (!d) return false;
    XBell(d, 0);
    XFlush(d);
    return true;
}

bool flush(SDL_Window* w)
{
    Display* d = display_of(w);
    if (!d) return false;
    XFlush(d);
    return true;
}

}  // namespace lx::host::x11
