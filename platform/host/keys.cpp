/*
 * Translates SDL key codes and modifier masks into PM's, keeping no state between calls. A key
 * code goes through vk_of, whose result is_modifier and modifier_bit then take; flags_of reads a
 * whole modifier mask instead. A key without a counterpart becomes 0, which counts as no modifier.
 */
#include "platform/host/keys.h"

namespace lx::host {

USHORT flags_of(Uint16 mod)
{
    // Each KMOD_ mask joins the left and right key, so either one sets the flag.
    USHORT f = 0;
    if (mod & KMOD_SHIFT) f |= KC_SHIFT;
    if (mod & KMOD_CTRL) f |= KC_CTRL;
    if (mod & KMOD_ALT) f |= KC_ALT;
    return f;
}

namespace {

struct KeyName {
    SDL_Keycode key;
    USHORT vk;
};

constexpr KeyName kKeys[] = {
    {SDLK_BACKSPACE, VK_BACKSPACE},
    {SDLK_RETURN, VK_NEWLINE},
    {SDLK_KP_ENTER, VK_ENTER},
    {SDLK_ESCAPE, VK_ESC},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PAGEUP},
    {SDLK_PAGEDOWN, VK_PAGEDOWN},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CTRL},
    {SDLK_RCTRL, VK_CTRL},
    {SDLK_LALT, VK_ALT},
    {SDLK_RALT, VK_ALTGRAF},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPSLOCK},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCRLLOCK},
    {SDLK_PRINTSCREEN, VK_PRINTSCRN},
    {SDLK_SYSREQ, VK_SYSRQ},
};

// The keypad without Num Lock moves and edits as the keys it doubles; with it, it types.
constexpr KeyName kKeypad[] = {
    {SDLK_KP_0, VK_INSERT}, {SDLK_KP_1, VK_END},         {SDLK_KP_2, VK_DOWN}, {SDLK_KP_3, VK_PAGEDOWN},
    {SDLK_KP_4, VK_LEFT},   {SDLK_KP_6, VK_RIGHT},       {SDLK_KP_7, VK_HOME}, {SDLK_KP_8, VK_UP},
    {SDLK_KP_9, VK_PAGEUP}, {SDLK_KP_PERIOD, VK_DELETE},
};

}  // namespace

USHORT vk_of(SDL_Keycode k, Uint16 mod)
{
    if (k == SDLK_TAB) return (mod & KMOD_SHIFT) ? VK_BACKTAB : VK_TAB;
    // With Num Lock on, the keypad digits match nothing further down and give 0; keypad 5 does so
    // in either state.
    if (!(mod & KMOD_NUM)) {
        for (const KeyName& n : kKeypad) {
            if (n.key == k) return n.vk;
        }
    }
    // Needs both ranges to be consecutive: SDLK_F3 is SDLK_F1 + 2, so it gives VK_F1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<USHORT>(VK_F1 + (k - SDLK_F1));
    for (const KeyName& n : kKeys) {
        if (n.key == k) return n.vk;
    }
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
        // Right Alt has its own code from vk_of but shares Alt's flag, in step with flags_of.
        case VK_ALTGRAF:
            return KC_ALT;
        default:
            return 0;
    }
}

}  // namespace lx::host
