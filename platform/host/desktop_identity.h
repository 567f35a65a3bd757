// What the desktop learns of each host window: the program's class ("lantorix", "Lantorix") and
// icon, the window's role (normal, dialog, drop-down menu) and whether it is modal for its owner.
// The X11 properties are set directly; other video drivers get what SDL gives them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/host/program_name.h"
#include "platform/host/top_window.h"

struct SDL_Window;

namespace lx::host {

// Class, role and (once known) the program's icon, set on a new window before it is first shown;
// it leads a window group of its own until it joins another.
void introduce_window(SDL_Window* w, WindowKind kind);
// Before showing: the window joins the window group of `leader` (X11 WM_HINTS), so that the window
// manager treats it as one of the program's windows with the leader's.
void join_window_group(SDL_Window* w, SDL_Window* leader);
// The icon of this window and of every window introduced after it: 32 x 32 pels of 0xAARRGGBB,
// the top row first.
void set_program_icon(SDL_Window* w, std::span<const uint32_t, 1024> argb);
// Before showing: the window manager keeps the dialog above its owner and gives it the owner's
// activation (SDL_SetWindowModalFor has made it transient for the owner).
void mark_modal(SDL_Window* w);

}  // namespace lx::host
