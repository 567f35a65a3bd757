// What the rest of host/ does with the accessibility bridge: start it with the first window,
// stop it with the display, and wait for input and for the bridge's requests together.
#pragma once

#include <cstddef>
#include <string>

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_Window;

namespace lx::host::a11y {

// Starts the bridge once, when the desktop has an accessibility bus: NO_AT_BRIDGE unset, a
// session bus that is not disabled, and the bus's address on the X root window or its name owned
// on the session bus. `window` is the first host window, whose X connection tells.
void start_bridge(SDL_Window* window);
// Stops it (with the display); the objects it made are dropped.
void stop_bridge();
// Tests: the objects without a bus, answering ATK's questions directly; how many objects exist.
void start_without_bus();
size_t object_count();

// SDL_WaitEventTimeout's contract (timeout 0: poll, negative: no limit), serving the bridge's
// GLib sources while it waits, on this thread. Returns 0 early when the bridge did work, which
// may have posted messages.
int wait_event(SDL_Event* event, int timeout_ms);

// A key, told to assistive technology before the program sees it (what it typed, UTF-8); true
// when a screen reader keeps it to itself. Costs nothing while the bridge is not active.
bool key_kept(const SDL_KeyboardEvent& key, const std::string& typed);

}  // namespace lx::host::a11y
