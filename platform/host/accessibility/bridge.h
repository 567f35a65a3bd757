// What the rest of host/ does with the accessibility bridge: start it with the first window,
// stop it with the host's state, and serve its requests from the wait for input.
#pragma once

#include <cstddef>
#include <span>
#include <string>

struct SDL_KeyboardEvent;
struct SDL_Window;

namespace lx::host::a11y {

// Starts the bridge once, when the desktop has an accessibility bus: NO_AT_BRIDGE unset, a
// session bus that is not disabled, and the bus's address on the X root window or its name owned
// on the session bus. `window` is the first host window, whose X connection tells.
void start_bridge(SDL_Window* window);
// Stops it (reset_state, while the display is still up); the objects it made are dropped.
void stop_bridge();
// Tests: the objects without a bus, answering ATK's questions directly; how many objects exist.
void start_without_bus();
size_t object_count();

// For the wait for input (events.cpp), while the bridge is active: the reports kept for when the
// program waits (a list refilled) go out;
void report_pending();
// one round of the bridge's GLib sources, their descriptors and the wait's own (the X connection,
// the termination signals) polled together for at most timeout_ms (negative: no limit). True when
// a source was dispatched: an answered request may have posted messages.
bool serve_glib(int timeout_ms, std::span<const int> also);

// A key, told to assistive technology before the program sees it (what it typed, UTF-8); true
// when a screen reader keeps it to itself. Costs nothing while the bridge is not active.
bool key_kept(const SDL_KeyboardEvent& key, const std::string& typed);

}  // namespace lx::host::a11y
