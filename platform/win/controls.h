// What the dialog controls share: their window procedures, painting through the style painter, and
// notifications to the owner.
#pragma once

#include <functional>
#include <string>

#include "platform/os2.h"
#include "platform/win/style.h"

namespace lx::win {

MRESULT static_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT button_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT entryfield_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT listbox_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// The window's size as a rectangle at (0, 0).
RECTL control_rect(HWND hwnd);
// The window text as the core keeps it.
std::string window_text(HWND hwnd);
// A static control showing a line of text (SS_TEXT) that is not empty.
bool is_text_line(HWND hwnd);
// WM_CONTROL (id, code) sent to the control's owner.
void notify_owner(HWND hwnd, USHORT code);

// The list box's reply to an item message that it refuses (an index out of range, a full list).
inline constexpr LONG kListInsertError = -3;

}  // namespace lx::win
