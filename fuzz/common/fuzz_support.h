// What the fuzz targets that run windows share: SDL without a display, sound card or session bus,
// one anchor block with its queue for the whole run, and input read from fuzz bytes.
#pragma once

#include <cstdint>
#include <span>

#include "platform/os2.h"

namespace lx::fuzz {

// Started on first use; later calls return the same anchor block.
HAB headless_windows();

// Feeds host input made from `script` to the top-level window, as SDL would deliver it, and
// dispatches everything it causes (paints included) after each event. Each action takes one to three
// bytes: a key (arrows, Tab, Enter, Esc, F10, Alt and letters, typed characters), or a click,
// double click, drag or wheel turn at a point of the window. At most `max_actions` are taken.
void feed_host_input(HAB hab, HWND top, std::span<const uint8_t> script, size_t max_actions = 48);

}  // namespace lx::fuzz
