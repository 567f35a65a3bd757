// host/'s X11 code behind one interface, as SDL keeps a backend: whatever speaks Xlib is in an
// x11_*.cpp file, and the rest of host/ reaches it through this header alone. A call given an SDL
// window that is not on SDL's X11 driver does nothing and says so (false, nullptr).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace lx::host {
enum class WindowKind;  // top_window.h
}

namespace lx::host::x11 {

// ---------------------------------------------------------------------------------------------
// The connection (x11_display.cpp)

// Before SDL's video starts: Xlib's handlers for a protocol error (ignored) and for a broken
// connection (the program ends at once).
void install_error_handlers();
// SDL's video on X11 alone, whatever SDL_VIDEODRIVER says; false when no display can be had, with
// `failure` saying in one line which display and why.
bool start_video(std::string* failure);
// The connection behind an SDL window.
_XDisplay* display_of(SDL_Window* w);
// For the wait for input, which polls the connection itself: the descriptor to poll, the
// connection's requests sent first; `queued` is whether events that a request read since the last
// pump wait in Xlib's queue already.
int wait_descriptor(_XDisplay* d, bool* queued);

// ---------------------------------------------------------------------------------------------
// Top-level windows (x11_window.cpp)

// A window's framebuffer in memory shared with the X server (x11_shm_framebuffer.h).
class SharedFramebuffer {
public:
    virtual ~SharedFramebuffer() = default;
    // Pels for a cx x cy frame, rows of cx pels; nullptr when the memory cannot be had.
    virtual uint32_t* pels(int cx, int cy) = 0;
    // Puts a part (from the window's top-left corner) on the window; finish() waits until the
    // server has read the pels, before they are drawn over again.
    virtual void put(int x, int y, int cx, int cy) = 0;
    virtual void finish() = 0;
};
// nullptr where the display cannot share memory or the window's visual is not 32-bit XRGB.
std::unique_ptr<SharedFramebuffer> shared_framebuffer(SDL_Window* w);
// Sends the window a release of each button in `held` (SDL_BUTTON masks) and has SDL take them in
// at once; each release sent is marked as the host's own (events.h: drop_host_release).
void release_buttons(SDL_Window* w, uint32_t held);
bool bell(SDL_Window* w);
bool flush(SDL_Window* w);  // the connection's pending requests go to the server now

// ---------------------------------------------------------------------------------------------
// What the desktop learns of a window (x11_desktop_identity.cpp)

// The program's class, the window's type for its kind, and a window group that it leads.
void introduce(SDL_Window* w, WindowKind kind);
bool show_icon(SDL_Window* w, std::span<const uint32_t, 1024> argb);  // _NET_WM_ICON, at 1x and 2x
// Before showing: the window joins the window group of `leader` (WM_HINTS), so that the window
// manager treats it as one of the program's windows with the leader's.
void join_group(SDL_Window* w, SDL_Window* leader);
// Before showing: the window manager keeps the dialog above its owner and gives it the owner's
// activation (SDL_SetWindowModalFor has made it transient for the owner).
void mark_modal(SDL_Window* w);

// ---------------------------------------------------------------------------------------------
// The root window (x11_root.cpp)

// The desktop's X resources (RESOURCE_MANAGER) as the server holds them now: through the
// connection of `w`, or a connection of its own when w is nullptr or not on X11.
std::string desktop_resources(SDL_Window* w);
// The value of a resource in an X resource database given as text; nullopt when it has none.
std::optional<std::string> resource(std::string_view resources, const char* name, const char* class_name);
// Whether another client has put the property on the root window of the display of `w`.
bool root_has_property(SDL_Window* w, const char* name);

// ---------------------------------------------------------------------------------------------
// Text composed of several keys (x11_compose.h), kept in the host state

class Compose;
struct ComposeFree {
    void operator()(Compose* c) const;
};
using ComposeHandle = std::unique_ptr<Compose, ComposeFree>;

}  // namespace lx::host::x11
