// Host events in PM terms. Each kind of SDL event has its own translation, which reads and keeps
// what it needs of the input state (host_state.h): the modifiers, the buttons held, the pointer.
#include "platform/host/events.h"

#include <SDL2/SDL.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <span>

#include "platform/cp850.h"
#include "platform/host/accessibility/bridge.h"
#include "platform/host/accessibility/contract.h"
#include "platform/host/clock.h"
#include "platform/host/cursor.h"
#include "platform/host/host_state.h"
#include "platform/host/keys.h"
#include "platform/host/quit_signal.h"
#include "platform/host/video.h"
#include "platform/host/x11.h"
#include "platform/os2_input.h"
#include "platform/release_at_wait.h"

namespace lx::host {
namespace {

using Kind = Event::Kind;

// SDL positions are from the top; ours from the bottom of the window.
int flip_y(Uint32 window, int y)
{
    SDL_Window* w = SDL_GetWindowFromID(window);
    int cx = 0, cy = 0;
    if (w) SDL_GetWindowSize(w, &cx, &cy);
    return cy - 1 - y;
}

int button_of(Uint8 b)
{
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 3;
        default:
            return 0;
    }
}

// A key that types a character brings SDL_TEXTINPUT right after it: one event of ours.
void take_following_text(Event* e)
{
    SDL_Event next;
    SDL_PumpEvents();
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        e->text = utf8_to_cp850(next.text.text);
    }
}

bool window_event(const SDL_WindowEvent& s, InputState& in, Event* e)
{
    e->window = s.windowID;
    switch (s.event) {
        case SDL_WINDOWEVENT_CLOSE:
            e->kind = Kind::close;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            e->kind = Kind::resized;
            e->cx = s.data1;
            e->cy = s.data2;
            return true;
        case SDL_WINDOWEVENT_MOVED: {
            e->kind = Kind::moved;
            int cx = 0, cy = 0;
            SDL_GetWindowSize(SDL_GetWindowFromID(s.windowID), &cx, &cy);
            e->x = s.data1;
            e->y = static_cast<int>(flip_screen_y(s.data2, cy));
            return true;
        }
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            e->kind = Kind::exposed;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            e->kind = Kind::focus_gained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys and buttons released elsewhere are never reported here.
            in.modifiers = 0;
            in.buttons = 0;
            in.lone_candidate = false;
            e->kind = Kind::focus_lost;
            return true;
        default:
            return false;
    }
}

bool motion(const SDL_MouseMotionEvent& s, InputState& in, Event* e)
{
    in.mouse_window = s.windowID;
    in.mouse_x = s.x;
    in.mouse_y = s.y;
    e->kind = Kind::mouse_move;
    e->window = s.windowID;
    e->x = s.x;
    e->y = flip_y(s.windowID, s.y);
    e->flags = in.modifiers;
    return true;
}

bool button(const SDL_MouseButtonEvent& s, InputState& in, Event* e)
{
    bool down = s.type == SDL_MOUSEBUTTONDOWN;
    int b = button_of(s.button);
    Uint32 mask = SDL_BUTTON(s.button);
    if (in.host_releases & mask) {
        // Our own release is dropped; a press before it came cancels it.
        in.host_releases &= ~mask;
        if (!down) {
            if (b != 0) in.buttons &= ~(1u << b);
            return false;
        }
    }
    if (b == 0) return false;
    e->kind = down ? Kind::button_down : Kind::button_up;
    e->window = s.windowID;
    e->x = s.x;
    e->y = flip_y(s.windowID, s.y);
    e->button = b;
    e->clicks = s.clicks;
    e->flags = in.modifiers;
    if (down)
        in.buttons |= 1u << b;
    else
        in.buttons &= ~(1u << b);
    in.lone_candidate = false;
    return true;
}

bool wheel(const SDL_MouseWheelEvent& s, const InputState& in, Event* e)
{
    if (s.y == 0) return false;
    e->kind = Kind::wheel;
    e->window = s.windowID;
    // The wheel carries no position: the pointer's last one in that window, else its corner.
    bool here = in.mouse_window == s.windowID;
    e->x = here ? in.mouse_x : 0;
    e->y = flip_y(s.windowID, here ? in.mouse_y : 0);
    e->wheel = s.direction == SDL_MOUSEWHEEL_FLIPPED ? -s.y : s.y;
    e->flags = in.modifiers;
    return true;
}

bool key(const SDL_KeyboardEvent& s, InputState& in, Event* e)
{
    bool down = s.type == SDL_KEYDOWN;
    e->kind = down ? Kind::key_down : Kind::key_up;
    e->window = s.windowID;
    e->vk = vk_of(s.keysym.sym, s.keysym.mod);
    e->scan = static_cast<uint8_t>(s.keysym.scancode);
    e->repeat = s.repeat != 0;
    if (is_modifier(e->vk)) {
        if (down)
            in.modifiers |= modifier_bit(e->vk);
        else
            in.modifiers &= ~modifier_bit(e->vk);
    } else {
        in.modifiers = flags_of(s.keysym.mod);
    }
    e->flags = in.modifiers;
    if (down) {
        if (!e->repeat) in.lone_candidate = is_modifier(e->vk);
        take_following_text(e);
        // Ctrl and Alt with a letter type nothing, but the letter is what the key means.
        SDL_Keycode k = s.keysym.sym;
        if (e->text.empty() && (e->flags & (KC_CTRL | KC_ALT)) &&
            ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)))
            e->text = std::string(1, static_cast<char>(k));
    } else if (is_modifier(e->vk) && in.lone_candidate) {
        e->flags |= KC_LONEKEY;
        in.lone_candidate = false;
    }
    return true;
}

bool text(const SDL_TextInputEvent& s, const InputState& in, Event* e)
{
    e->kind = Kind::text;
    e->window = s.windowID;
    e->text = utf8_to_cp850(s.text);
    e->flags = in.modifiers;
    return !e->text.empty();
}

// False for an event that means nothing to the platform.
bool translate(const SDL_Event& s, InputState& in, Event* e)
{
    *e = Event{};
    switch (s.type) {
        case SDL_QUIT:
            e->kind = Kind::quit;
            return true;
        case SDL_WINDOWEVENT:
            return window_event(s.window, in, e);
        case SDL_MOUSEMOTION:
            return motion(s.motion, in, e);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return button(s.button, in, e);
        case SDL_MOUSEWHEEL:
            return wheel(s.wheel, in, e);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Assistive technology hears of a key first, and may keep it to itself.
            return key(s.key, in, e) &&
                   !a11y::key_kept(s.key, e->text.empty() ? std::string() : cp850_to_utf8(e->text));
        case SDL_TEXTINPUT:
            return text(s.text, in, e);
        default:
            return false;
    }
}

// A termination signal ends the program as the last window's going would: SDL_QUIT.
void take_quit_signal()
{
    QuitSignal* quit = state().video.quit_signal.get();
    if (!quit || !quit->take()) return;
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
}

// What SDL has queued, without stopping at the mark its own poll leaves in the queue (SDL_PollEvent
// returns nothing there, though events may wait behind it).
bool take_queued(SDL_Event* s)
{
    take_quit_signal();
    SDL_PumpEvents();
    return SDL_PeepEvents(s, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

// SDL's X connection, known once a window shows it; nullptr without X11.
_XDisplay* x_connection()
{
    VideoState& v = state().video;
    if (!v.display && v.quit_signal && !state().windows.empty())
        v.display = x11::display_of(state().windows.front());
    return v.display;
}

// Sleeps until the X connection or a termination signal has something, or (while the bridge is
// active) one of its GLib sources, for at most timeout_ms (negative: no limit). True when the
// bridge answered a request, which may have posted messages.
bool sleep_for_input(_XDisplay* d, int timeout_ms)
{
    std::array<int, 2> fds{};
    size_t count = 0;
    if (d) {
        bool queued = false;
        fds[count++] = x11::wait_descriptor(d, &queued);
        if (queued) timeout_ms = 0;  // read by a request since the pump
        fds[count++] = state().video.quit_signal->fd();
    } else if (timeout_ms < 0 || timeout_ms > 10) {
        timeout_ms = 10;  // nothing to poll SDL's input by: look again soon
    }
    if (a11y::active()) return a11y::serve_glib(timeout_ms, std::span<const int>(fds.data(), count));
    std::array<pollfd, 2> polled{};
    for (size_t i = 0; i < count; ++i) polled[i] = pollfd{fds[i], POLLIN, 0};
    poll(polled.data(), count, timeout_ms);
    return false;
}

// The thread's only block for input. On X11 it polls SDL's connection itself, with the pipe of
// the termination signals and, while the accessibility bridge is active, the bridge's GLib
// sources. Elsewhere (the tests' offscreen driver, Wayland) SDL waits, with its own handling of
// the signals, or the bridge's sources are served in short steps. Returns false early when the
// bridge answered a request. Before it sleeps, memory that platform calls left for the wait goes
// back to the host.
bool wait_for_sdl_event(SDL_Event* s, int timeout_ms)
{
    _XDisplay* d = x_connection();
    if (!d && !a11y::active()) {
        take_quit_signal();  // installed, but no window has shown the connection yet
        if (SDL_PollEvent(s)) return true;
        if (timeout_ms == 0) return false;
        release_before_wait();
        show_kept_cursor();
        if (timeout_ms < 0) return SDL_WaitEvent(s) != 0;
        return SDL_WaitEventTimeout(s, timeout_ms) != 0;
    }
    if (a11y::active()) a11y::report_pending();
    // A look that does not wait leaves the bridge's requests for when the program waits: what the
    // program has to do (a paint) goes first.
    if (timeout_ms == 0) return take_queued(s);
    uint64_t start = ticks();
    for (;;) {
        if (take_queued(s)) return true;
        int left = -1;
        if (timeout_ms > 0) left = std::max(0, timeout_ms - static_cast<int>(ticks() - start));
        // Memory that calls left for this wait goes back before it sleeps: what they drew is on
        // screen by now.
        if (left != 0) {
            release_before_wait();
            show_kept_cursor();
        }
        if (sleep_for_input(d, left) || left == 0) return take_queued(s);
    }
}

}  // namespace

bool next_event(Event* e, int timeout_ms)
{
    if (!video_available()) {
        // Nothing to wait on: a short sleep keeps a waiting loop from spinning.
        if (timeout_ms != 0) {
            release_before_wait();
            SDL_Delay(static_cast<Uint32>(timeout_ms < 0 || timeout_ms > 10 ? 10 : timeout_ms));
        }
        return false;
    }
    SDL_Event s;
    for (;;) {
        if (!wait_for_sdl_event(&s, timeout_ms)) return false;
        if (translate(s, state().input, e)) return true;
        timeout_ms = 0;  // only the first wait may block; skipped events do not restart it
    }
}

USHORT modifier_flags()
{
    return state().input.modifiers;
}

bool button_is_down(int button)
{
    return button > 0 && button < 8 && (state().input.buttons & (1u << button)) != 0;
}

void drop_host_release(int sdl_button)
{
    state().input.host_releases |= SDL_BUTTON(sdl_button);
}

}  // namespace lx::host
