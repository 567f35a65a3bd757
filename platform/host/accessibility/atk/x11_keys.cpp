// Keys as ATK tells them to a screen reader: the X keysym and keycode, the modifiers as X masks,
// and the text the key types (or the keysym's name), before the program gets the key.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <atk/atk.h>

#include <string>

#include "platform/host/accessibility/atk/parts.h"

namespace lx::host::a11y::bridge {
namespace {

// Keys whose keysym stays the same whatever the modifiers. Keypad Enter is here and not in kKeypad
// because Num Lock does not change it.
struct KeyName {
    SDL_Keycode sdl;
    KeySym x;
};
constexpr KeyName kKeys[] = {
    {SDLK_RETURN, XK_Return},
    {SDLK_KP_ENTER, XK_KP_Enter},
    {SDLK_ESCAPE, XK_Escape},
    {SDLK_BACKSPACE, XK_BackSpace},
    {SDLK_TAB, XK_Tab},
    {SDLK_DELETE, XK_Delete},
    {SDLK_INSERT, XK_Insert},
    {SDLK_HOME, XK_Home},
    {SDLK_END, XK_End},
    {SDLK_PAGEUP, XK_Page_Up},
    {SDLK_PAGEDOWN, XK_Page_Down},
    {SDLK_LEFT, XK_Left},
    {SDLK_RIGHT, XK_Right},
    {SDLK_UP, XK_Up},
    {SDLK_DOWN, XK_Down},
    {SDLK_LSHIFT, XK_Shift_L},
    {SDLK_RSHIFT, XK_Shift_R},
    {SDLK_LCTRL, XK_Control_L},
    {SDLK_RCTRL, XK_Control_R},
    {SDLK_LALT, XK_Alt_L},
    {SDLK_RALT, XK_Alt_R},
    {SDLK_LGUI, XK_Super_L},
    {SDLK_RGUI, XK_Super_R},
    {SDLK_CAPSLOCK, XK_Caps_Lock},
    {SDLK_NUMLOCKCLEAR, XK_Num_Lock},
    {SDLK_SCROLLLOCK, XK_Scroll_Lock},
    {SDLK_PAUSE, XK_Pause},
    {SDLK_PRINTSCREEN, XK_Print},
    {SDLK_MENU, XK_Menu},
};

// The keypad: its digits and point with Num Lock, what they move or edit without it (Orca's
// desktop layout is made of the latter).
struct KeypadName {
    SDL_Keycode sdl;
    KeySym with_num_lock, without;
};
// The operator keys carry the same keysym twice, so the lookup needs no special case for keys that
// Num Lock leaves alone.
constexpr KeypadName kKeypad[] = {
    {SDLK_KP_0, XK_KP_0, XK_KP_Insert},
    {SDLK_KP_1, XK_KP_1, XK_KP_End},
    {SDLK_KP_2, XK_KP_2, XK_KP_Down},
    {SDLK_KP_3, XK_KP_3, XK_KP_Page_Down},
    {SDLK_KP_4, XK_KP_4, XK_KP_Left},
    {SDLK_KP_5, XK_KP_5, XK_KP_Begin},
    {SDLK_KP_6, XK_KP_6, XK_KP_Right},
    {SDLK_KP_7, XK_KP_7, XK_KP_Home},
    {SDLK_KP_8, XK_KP_8, XK_KP_Up},
    {SDLK_KP_9, XK_KP_9, XK_KP_Page_Up},
    {SDLK_KP_PERIOD, XK_KP_Decimal, XK_KP_Delete},
    {SDLK_KP_DIVIDE, XK_KP_Divide, XK_KP_Divide},
    {SDLK_KP_MULTIPLY, XK_KP_Multiply, XK_KP_Multiply},
    {SDLK_KP_MINUS, XK_KP_Subtract, XK_KP_Subtract},
    {SDLK_KP_PLUS, XK_KP_Add, XK_KP_Add},
    {SDLK_KP_EQUALS, XK_KP_Equal, XK_KP_Equal},
};

// Shift and Caps Lock do not alter the result: Shift+A still gives the keysym of "a" (0x61), and
// the capital reaches listeners only through the typed text. Keys that no table or range covers
// give NoSymbol.
KeySym keysym_of(SDL_Keycode k, Uint16 mod)
{
    for (const KeyName& n : kKeys) {
        if (n.sdl == k) return n.x;
    }
    for (const KeypadName& n : kKeypad) {
        if (n.sdl == k) return (mod & KMOD_NUM) ? n.with_num_lock : n.without;
    }
    // Both libraries number F1 to F12 consecutively, so the offset carries over: F5 is SDLK_F1 + 4
    // and becomes XK_F1 + 4, which is XK_F5.
    if (k >= SDLK_F1 && k <= SDLK_F12) return XK_F1 + (k - SDLK_F1);
    if (k >= 0x20 && k < 0x7f) return static_cast<KeySym>(k);  // Latin-1: the same codes
    return NoSymbol;
}

// Each KMOD_ mask tested here covers the left and right key where there are two, so either one
// sets the bit. Ctrl with Num Lock on gives ControlMask | Mod2Mask, 4 | 16 = 20.
guint modifier_mask(Uint16 mod)
{
    guint m = 0;
    if (mod & KMOD_SHIFT) m |= ShiftMask;
    if (mod & KMOD_CAPS) m |= LockMask;
    if (mod & KMOD_CTRL) m |= ControlMask;
    if (mod & KMOD_ALT) m |= Mod1Mask;
    if (mod & KMOD_NUM) m |= Mod2Mask;
    if (mod & KMOD_GUI) m |= Mod4Mask;
    return m;
}

}  // namespace

bool key_kept(const SDL_KeyboardEvent& key, const std::string& typed, Display* d)
{
    if (!module_state().active) return false;
    KeySym sym = keysym_of(key.keysym.sym, key.keysym.mod);
    // A key with no keysym can still be told by its text, such as an accented letter; with
    // neither, listeners are not asked and the program gets the key.
    if (sym == NoSymbol && typed.empty()) return false;
    const char* name = sym != NoSymbol ? XKeysymToString(sym) : nullptr;
    // Typed text wins over the name: Shift+A sends "A", while the left arrow, which types nothing,
    // sends "Left".
    std::string text = !typed.empty() ? typed : name ? name : "";
    AtkKeyEventStruct event{};
    event.type = key.type == SDL_KEYDOWN ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = modifier_mask(key.keysym.mod);
    event.keyval = static_cast<guint>(sym);
    // Bytes of UTF-8, not characters: "é" counts 2.
    event.length = static_cast<gint>(text.size());
    // Points into the local string, so it is valid only until this function returns.
    event.string = text.data();
    event.keycode = d && sym != NoSymbol ? XKeysymToKeycode(d, sym) : 0;
    event.timestamp = key.timestamp;
    return notify_key_listeners(&event);
}

}  // namespace lx::host::a11y::bridge
