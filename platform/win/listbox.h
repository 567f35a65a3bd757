// WC_LISTBOX with single selection: at most 32,767 items kept by ListItems (so that every index
// fits 16 bits), rows of one line, a vertical scroll bar (arrows, page areas, thumb), mouse, wheel
// and keyboard selection, and LN_* notifications to the owner as WM_CONTROL (id, code).
#pragma once

#include "platform/os2.h"

namespace lx::win {

// Item insertion results beyond the item's index.
inline constexpr LONG kListInsertError = -3;

}  // namespace lx::win
