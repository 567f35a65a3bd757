// The X side of an SDL window, for the x11_*.cpp files.
#pragma once

#include <X11/Xlib.h>

#include <optional>

struct SDL_Window;

namespace lx::host::x11 {

struct XWindow {
    Display* display;
    ::Window window;
};

// nullopt when `w` is nullptr or not on SDL's X11 driver.
std::optional<XWindow> x_window(SDL_Window* w);

}  // namespace lx::host::x11
