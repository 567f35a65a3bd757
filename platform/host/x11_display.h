// The X connection behind an SDL window, for the host code that speaks X11 itself.
#pragma once

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace lx::host {

// nullptr without X11.
_XDisplay* x11_display(SDL_Window* w);

}  // namespace lx::host
