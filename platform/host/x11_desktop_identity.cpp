// What the desktop learns of a window on X11, in its properties: the program's class, the
// window's type, its window group and icon, and its modal state.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/host/desktop_identity.h"
#include "platform/host/x11.h"
#include "platform/host/x11_window.h"

namespace lx::host::x11 {
namespace {

// _NET_WM_ICON carries the icon at these magnifications, for task bars at 1x and 2x.
constexpr std::array kIconFactors{1, 2};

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

// WM_HINTS with the window group set, the other hints (SDL's input hint) kept.
void set_window_group(const XWindow& x, ::Window group)
{
    XWMHints* had = XGetWMHints(x.display, x.window);
    XWMHints hints = had ? *had : XWMHints{};
    if (had) XFree(had);
    hints.flags |= WindowGroupHint;
    hints.window_group = group;
    XSetWMHints(x.display, x.window, &hints);
}

// The group a window leads or belongs to; the window itself when it names none.
::Window window_group(const XWindow& x)
{
    ::Window group = x.window;
    if (XWMHints* hints = XGetWMHints(x.display, x.window)) {
        if (hints->flags & WindowGroupHint) group = hints->window_group;
        XFree(hints);
    }
    return group;
}

}  // namespace

void introduce(SDL_Window* w, WindowKind kind)
{
    auto x = x_window(w);
    if (!x) return;
    XClassHint hint{const_cast<char*>(kProgramName), const_cast<char*>(kProgramClass)};
    XSetClassHint(x->display, x->window, &hint);
    Atom type = atom(x->display, window_type(kind));
    XChangeProperty(x->display, x->window, atom(x->display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    // SDL names a made-up group, which is no window.
    set_window_group(*x, x->window);
}

bool show_icon(SDL_Window* w, std::span<const uint32_t, 1024> argb)
{
    auto x = x_window(w);
    if (!x) return false;
    std::vector<long> data = net_wm_icon(argb);
    XChangeProperty(x->display, x->window, atom(x->display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    return true;
}

void join_group(SDL_Window* w, SDL_Window* leader)
{
    auto x = x_window(w), l = x_window(leader);
    if (x && l) set_window_group(*x, window_group(*l));
}

void mark_modal(SDL_Window* w)
{
    auto x = x_window(w);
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

}  // namespace lx::host::x11
