// What the root window holds for us: the desktop's X resources, and the properties that other
// clients put there (the accessibility bus's address).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include "platform/host/x11.h"

namespace lx::host::x11 {

// Through the connection of `w`: one round trip.
std::string desktop_resources(SDL_Window* w)
{
    std::string text;
    Display* d = display_of(w);
    // Without an X connection behind the window, a short-lived one is opened and read instead. The
    // string belongs to that connection, so it is copied before XCloseDisplay frees it.
    if (!d) {
        if (Display* own = XOpenDisplay(nullptr)) {
            if (const char* r = XResourceManagerString(own)) text = r;
            XCloseDisplay(own);
        }
        return text;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asked of the server on each call, since XResourceManagerString keeps the value from when its
    // connection was opened. The length counts 32-bit units, so 1 << 24 admits 64 MiB.
    if (XGetWindowProperty(d, RootWindow(d, 0), XA_RESOURCE_MANAGER, 0, 1 << 24, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (type == XA_STRING && format == 8) text.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return text;
}

std::optional<std::string> resource(std::string_view resources, const char* name, const char* class_name)
{
    XrmInitialize();
    // The view need not end in a zero, which XrmGetStringDatabase relies on.
    std::string text(resources);
    XrmDatabase db = XrmGetStringDatabase(text.c_str());
    if (!db) return std::nullopt;
    std::optional<std::string> found;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(db, name, class_name, &type, &value) && value.addr)
        found.emplace(value.addr, value.size);
    // The value points into the database, so its copy must be made before this.
    XrmDestroyDatabase(db);
    return found;
}

bool root_has_property(SDL_Window* w, const char* name)
{
    Display* d = display_of(w);
    if (!d) return false;
    // True looks up an existing atom: a name that no client has interned gives None and is not
    // added to the server.
    Atom atom = XInternAtom(d, name, True);
    if (atom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int r = XGetWindowProperty(d, DefaultRootWindow(d), atom, 0, 1024, False, AnyPropertyType, &type, &format,
                               &count, &after, &data);
    // A property that exists but is empty counts as absent.
    bool found = r == Success && data && count > 0;
    if (data) XFree(data);
    return found;
}

}  // namespace lx::host::x11
