#include "platform/host/desktop_identity.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/host/host_state.h"

namespace lx::host {
namespace {

constexpr int kIconSize = 32;
// _NET_WM_ICON carries the icon at these magnifications, for task bars at 1x and 2x.
constexpr std::array kIconFactors{1, 2};

struct X11Window {
    Display* display;
    ::Window window;
};

std::optional<X11Window> x11_window(SDL_Window* w)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

Atom atom(Display* d, const char* name)
{
    return XInternAtom(d, name, False);
}

const char* window_type(WindowKind kind)
{
    switch (kind) {
        case WindowKind::dialog:
            return "_NET_WM_WINDOW_TYPE_DIALOG";
        case WindowKind::popup:
            return "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
        case WindowKind::frame:
            break;
    }
    return "_NET_WM_WINDOW_TYPE_NORMAL";
}

// Width, height and the pels of each size in turn, as format-32 data (longs in Xlib).
std::vector<long> net_wm_icon(std::span<const uint32_t, kIconSize * kIconSize> argb)
{
    std::vector<long> data;
    for (int factor : kIconFactors) {
        int size = kIconSize * factor;
        data.push_back(size);
        data.push_back(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) data.push_back(argb[(y / factor) * kIconSize + x / factor]);
    }
    return data;
}

void show_icon(SDL_Window* w, std::span<const uint32_t, kIconSize * kIconSize> argb)
{
    if (auto x = x11_window(w)) {
        std::vector<long> data = net_wm_icon(argb);
        XChangeProperty(x->display, x->window, atom(x->display, "_NET_WM_ICON"), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
        return;
    }
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), kIconSize, kIconSize, 32,
                                           kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(w, icon);
    SDL_FreeSurface(icon);
}

// WM_HINTS with the window group set, the other hints (SDL's input hint) kept.
void set_window_group(const X11Window& x, ::Window group)
{
    XWMHints* had = XGetWMHints(x.display, x.window);
    XWMHints hints = had ? *had : XWMHints{};
    if (had) XFree(had);
    hints.flags |= WindowGroupHint;
    hints.window_group = group;
    XSetWMHints(x.display, x.window, &hints);
}

// The group a window leads or belongs to; the window itself when it names none.
::Window window_group(const X11Window& x)
{
    ::Window group = x.window;
    if (XWMHints* hints = XGetWMHints(x.display, x.window)) {
        if (hints->flags & WindowGroupHint) group = hints->window_group;
        XFree(hints);
    }
    return group;
}

}  // namespace

void introduce_window(SDL_Window* w, WindowKind kind)
{
    if (auto x = x11_window(w)) {
        XClassHint hint{const_cast<char*>(kProgramName), const_cast<char*>(kProgramClass)};
        XSetClassHint(x->display, x->window, &hint);
        Atom type = atom(x->display, window_type(kind));
        XChangeProperty(x->display, x->window, atom(x->display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
        // SDL names a made-up group, which is no window.
        set_window_group(*x, x->window);
    }
    if (const auto& icon = state().program_icon) show_icon(w, *icon);
}

void set_program_icon(SDL_Window* w, std::span<const uint32_t, 1024> argb)
{
    auto& icon = state().program_icon.emplace();
    std::copy(argb.begin(), argb.end(), icon.begin());
    show_icon(w, icon);
}

void join_window_group(SDL_Window* w, SDL_Window* leader)
{
    auto x = x11_window(w), l = x11_window(leader);
    if (x && l) set_window_group(*x, window_group(*l));
}

void mark_modal(SDL_Window* w)
{
    auto x = x11_window(w);
    if (!x) return;
    // Added to the states SDL set at creation, once: a window shown again keeps what it had.
    Atom state = atom(x->display, "_NET_WM_STATE"), modal = atom(x->display, "_NET_WM_STATE_MODAL");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool present = false;
    if (XGetWindowProperty(x->display, x->window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            present = std::find(atoms, atoms + count, modal) != atoms + count;
        }
        XFree(data);
    }
    if (!present)
        XChangeProperty(x->display, x->window, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&modal), 1);
}

}  // namespace lx::host
