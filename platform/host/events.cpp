#include "platform/host/events.h"

#include <SDL2/SDL.h>

#include "platform/cp850.h"
#include "platform/host/video.h"

namespace lx::host {
namespace {

USHORT g_mods = 0;
unsigned g_buttons = 0;
Uint32 g_host_releases = 0;     // SDL_BUTTON masks of releases to drop
bool g_lone_candidate = false;  // a modifier went down and nothing else happened since
Uint32 g_mouse_window = 0;      // where the last motion was, for the wheel
int g_mouse_x = 0, g_mouse_y = 0;

USHORT flags_of(Uint16 mod)
{
    USHORT f = 0;
    if (mod & KMOD_SHIFT) f |= KC_SHIFT;
    if (mod & KMOD_CTRL) f |= KC_CTRL;
    if (mod & KMOD_ALT) f |= KC_ALT;
    return f;
}

USHORT vk_of(SDL_Keycode k, Uint16 mod)
{
    switch (k) {
        case SDLK_BACKSPACE:
            return VK_BACKSPACE;
        case SDLK_TAB:
            return (mod & KMOD_SHIFT) ? VK_BACKTAB : VK_TAB;
        case SDLK_RETURN:
            return VK_NEWLINE;
        case SDLK_KP_ENTER:
            return VK_ENTER;
        case SDLK_ESCAPE:
            return VK_ESC;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_PAGEUP:
            return VK_PAGEUP;
        case SDLK_PAGEDOWN:
            return VK_PAGEDOWN;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CTRL;
        case SDLK_LALT:
            return VK_ALT;
        case SDLK_RALT:
            return VK_ALTGRAF;
        case SDLK_PAUSE:
            return VK_PAUSE;
        case SDLK_CAPSLOCK:
            return VK_CAPSLOCK;
        case SDLK_NUMLOCKCLEAR:
            return VK_NUMLOCK;
        case SDLK_SCROLLLOCK:
            return VK_SCRLLOCK;
        case SDLK_PRINTSCREEN:
            return VK_PRINTSCRN;
        case SDLK_SYSREQ:
            return VK_SYSRQ;
        default:
            break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<USHORT>(VK_F1 + (k - SDLK_F1));
    return 0;
}

bool is_modifier(USHORT vk)
{
    return vk == VK_SHIFT || vk == VK_CTRL || vk == VK_ALT || vk == VK_ALTGRAF;
}

USHORT modifier_bit(USHORT vk)
{
    switch (vk) {
        case VK_SHIFT:
            return KC_SHIFT;
        case VK_CTRL:
            return KC_CTRL;
        case VK_ALT:
        case VK_ALTGRAF:
            return KC_ALT;
        default:
            return 0;
    }
}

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

bool translate(const SDL_Event& s, Event* e)
{
    *e = Event{};
    switch (s.type) {
        case SDL_QUIT:
            e->kind = Event::Kind::quit;
            return true;
        case SDL_WINDOWEVENT:
            e->window = s.window.windowID;
            switch (s.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    e->kind = Event::Kind::close;
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    e->kind = Event::Kind::resized;
                    e->cx = s.window.data1;
                    e->cy = s.window.data2;
                    return true;
                case SDL_WINDOWEVENT_MOVED:
                    e->kind = Event::Kind::moved;
                    e->x = s.window.data1;
                    e->y = s.window.data2;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    e->kind = Event::Kind::exposed;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    e->kind = Event::Kind::focus_gained;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    g_mods = 0;
                    g_buttons = 0;
                    g_lone_candidate = false;
                    e->kind = Event::Kind::focus_lost;
                    return true;
                default:
                    return false;
            }
        case SDL_MOUSEMOTION:
            g_mouse_window = s.motion.windowID;
            g_mouse_x = s.motion.x;
            g_mouse_y = s.motion.y;
            e->kind = Event::Kind::mouse_move;
            e->window = s.motion.windowID;
            e->x = s.motion.x;
            e->y = flip_y(s.motion.windowID, s.motion.y);
            e->flags = g_mods;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = s.type == SDL_MOUSEBUTTONDOWN;
            int b = button_of(s.button.button);
            Uint32 mask = SDL_BUTTON(s.button.button);
            if (g_host_releases & mask) {
                g_host_releases &= ~mask;
                if (!down) {
                    if (b != 0) g_buttons &= ~(1u << b);
                    return false;
                }
            }
            if (b == 0) return false;
            e->kind = down ? Event::Kind::button_down : Event::Kind::button_up;
            e->window = s.button.windowID;
            e->x = s.button.x;
            e->y = flip_y(s.button.windowID, s.button.y);
            e->button = b;
            e->clicks = s.button.clicks;
            e->flags = g_mods;
            if (down)
                g_buttons |= 1u << b;
            else
                g_buttons &= ~(1u << b);
            g_lone_candidate = false;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (s.wheel.y == 0) return false;
            e->kind = Event::Kind::wheel;
            e->window = s.wheel.windowID;
            int mx = 0, my = 0;
            if (g_mouse_window == s.wheel.windowID) {
                mx = g_mouse_x;
                my = g_mouse_y;
            }
            e->x = mx;
            e->y = flip_y(s.wheel.windowID, my);
            e->wheel = s.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -s.wheel.y : s.wheel.y;
            e->flags = g_mods;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = s.type == SDL_KEYDOWN;
            e->kind = down ? Event::Kind::key_down : Event::Kind::key_up;
            e->window = s.key.windowID;
            e->vk = vk_of(s.key.keysym.sym, s.key.keysym.mod);
            e->scan = static_cast<uint8_t>(s.key.keysym.scancode);
            e->repeat = s.key.repeat != 0;
            if (is_modifier(e->vk)) {
                if (down)
                    g_mods |= modifier_bit(e->vk);
                else
                    g_mods &= ~modifier_bit(e->vk);
            } else {
                g_mods = flags_of(s.key.keysym.mod);
            }
            e->flags = g_mods;
            if (down) {
                if (!e->repeat) g_lone_candidate = is_modifier(e->vk);
                take_following_text(e);
                // Ctrl and Alt with a letter type nothing, but the letter is what the key means.
                SDL_Keycode k = s.key.keysym.sym;
                if (e->text.empty() && (e->flags & (KC_CTRL | KC_ALT)) &&
                    ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)))
                    e->text = std::string(1, static_cast<char>(k));
            } else if (is_modifier(e->vk) && g_lone_candidate) {
                e->flags |= KC_LONEKEY;
                g_lone_candidate = false;
            }
            return true;
        }
        case SDL_TEXTINPUT:
            e->kind = Event::Kind::text;
            e->window = s.text.windowID;
            e->text = utf8_to_cp850(s.text.text);
            e->flags = g_mods;
            return !e->text.empty();
        default:
            return false;
    }
}

}  // namespace

bool next_event(Event* e, int timeout_ms)
{
    if (!video_available()) {
        // Nothing to wait on: a short sleep keeps a waiting loop from spinning.
        if (timeout_ms != 0)
            SDL_Delay(static_cast<Uint32>(timeout_ms < 0 || timeout_ms > 10 ? 10 : timeout_ms));
        return false;
    }
    SDL_Event s;
    for (;;) {
        int got = timeout_ms < 0    ? SDL_WaitEvent(&s)
                  : timeout_ms == 0 ? SDL_PollEvent(&s)
                                    : SDL_WaitEventTimeout(&s, timeout_ms);
        if (!got) return false;
        if (translate(s, e)) return true;
        timeout_ms = 0;  // only the first wait may block; skipped events do not restart it
    }
}

USHORT modifier_flags()
{
    return g_mods;
}
bool button_is_down(int button)
{
    return button > 0 && button < 8 && (g_buttons & (1u << button)) != 0;
}
void drop_host_release(int sdl_button)
{
    g_host_releases |= SDL_BUTTON(sdl_button);
}

}  // namespace lx::host
