// What the desktop learns of each host window: the program's class ("lantorix", "Lantorix") and
// icon, the window's role (normal, dialog, drop-down menu) and whether it is modal for its owner.
// The X11 properties are set directly (x11.h); other video drivers get what SDL gives them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/host/program_name.h"
#include "platform/host/top_window.h"

struct SDL_Window;

namespace lx::host {

inline constexpr int kIconSize = 32;  // pels a side of the program's icon

// Class, role and (once known) the program's icon, set on a new window before it is first shown;
// it leads a window group of its own until it joins another (x11::join_group).
void introduce_window(SDL_Window* w, WindowKind kind);
// The icon of this window and of every window introduced after it: 32 x 32 pels of 0xAARRGGBB,
// the top row first.
void set_program_icon(SDL_Window* w, std::span<const uint32_t, 1024> argb);

}  // namespace lx::host
