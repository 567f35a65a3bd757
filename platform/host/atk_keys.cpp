// Keys as ATK tells them to a screen reader: the X keysym and keycode, the modifiers as X masks,
// and the text the key types (or the keysym's name), before the program gets the key.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <atk/atk.h>

#include <string>

#include "platform/host/atk_bridge.h"

namespace lx::host::a11y::bridge {
namespace {

// Turns one SDL key event into an AtkKeyEventStruct and passes it to notify_key_listeners, whose
// answer goes back to the caller as it is. The keysym comes from a table first, then from two
// ranges of codes, and the modifier bits are translated one by one. Nothing is kept between calls;
// of the module's state this code reads the active flag.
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

KeySym keysym_of(SDL_Keycode k)
{
    for (const KeyName& n : kKeys) {
        if (n.sdl == k) return n.x;
    }
    // Both numberings run on without gaps here, so the distance from F1 carries over: SDLK_F5 lies
    // 4 past SDLK_F1 and gives XK_F1 + 4, which is XK_F5.
    if (k >= SDLK_F1 && k <= SDLK_F12) return XK_F1 + (k - SDLK_F1);
    if (k >= 0x20 && k < 0x7f) return static_cast<KeySym>(k);  // Latin-1: the same codes
    return NoSymbol;
}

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
    KeySym sym = keysym_of(key.keysym.sym);
    // A character outside the tables, such as é, still goes out if it typed something: keyval is
    // then 0 and the string alone tells what it was.
    if (sym == NoSymbol && typed.empty()) return false;
    const char* name = sym != NoSymbol ? XKeysymToString(sym) : nullptr;
    std::string text = !typed.empty() ? typed : name ? name : "";
    AtkKeyEventStruct event{};
    event.type = key.type == SDL_KEYDOWN ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = modifier_mask(key.keysym.mod);
    event.keyval = static_cast<guint>(sym);
    event.length = static_cast<gint>(text.size());
    // Borrowed from `text`, which must outlive the call below; the length above counts bytes, so é
    // is 2.
    event.string = text.data();
    event.keycode = d && sym != NoSymbol ? XKeysymToKeycode(d, sym) : 0;
    event.timestamp = key.timestamp;
    return notify_key_listeners(&event);
}

}  // namespace lx::host::a11y::bridge
