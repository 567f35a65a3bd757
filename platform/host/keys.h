// SDL's keys and modifiers as PM's virtual keys and KC_ flags.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "platform/os2_input.h"
#include "platform/os2_types.h"

namespace lx::host {

// KC_SHIFT, KC_CTRL and KC_ALT of SDL's modifier state.
USHORT flags_of(Uint16 mod);
// The VK_ code of a key (Tab with Shift is VK_BACKTAB); 0 for a key that has none.
USHORT vk_of(SDL_Keycode k, Uint16 mod);
bool is_modifier(USHORT vk);  // VK_SHIFT, VK_CTRL, VK_ALT, VK_ALTGRAF
// The KC_ flag a modifier key holds down; 0 for other keys.
USHORT modifier_bit(USHORT vk);

}  // namespace lx::host
