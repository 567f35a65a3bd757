// The windows a process shows on an X server, for the benchmarks that drive the real program.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/types.h>

#include <vector>

namespace lx::bench {

// The viewable windows at or below `w` whose _NET_WM_PID is pid.
inline void WindowsOf(Display* d, Window w, pid_t pid, Atom pid_atom, std::vector<Window>* out)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (count == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) out->push_back(w);
        }
        XFree(data);
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) WindowsOf(d, children[i], pid, pid_atom, out);
        if (children) XFree(children);
    }
}

inline std::vector<Window> WindowsOf(Display* d, pid_t pid)
{
    std::vector<Window> found;
    WindowsOf(d, DefaultRootWindow(d), pid, XInternAtom(d, "_NET_WM_PID", False), &found);
    return found;
}

// The windows of the process that the window manager lists as its clients (EWMH _NET_CLIENT_LIST),
// mapped or not: a property read for the list and one for each window in it, where a walk of the
// whole tree costs the X server a few requests for every window on the screen.
inline std::vector<Window> ManagedWindowsOf(Display* d, pid_t pid)
{
    static Atom list_atom = XInternAtom(d, "_NET_CLIENT_LIST", False);
    static Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    std::vector<Window> found;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* list = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), list_atom, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &list) != Success ||
        !list)
        return found;
    if (format == 32) {
        for (unsigned long i = 0; i < count; ++i) {
            Window w = reinterpret_cast<unsigned long*>(list)[i];
            unsigned char* data = nullptr;
            unsigned long n;
            if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                                   &data) == Success &&
                data) {
                if (n == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid)
                    found.push_back(w);
                XFree(data);
            }
        }
    }
    XFree(list);
    return found;
}

}  // namespace lx::bench
