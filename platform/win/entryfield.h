// WC_ENTRYFIELD: one line of editable code page 850 text with a caret, mouse and Shift+arrow
// selection, insert and overwrite, the host clipboard and a text limit (32 unless EM_SETTEXTLIMIT).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os2.h"

namespace lx::win {

// The dialog manager's way to the text of an entry field; false / nullopt for other windows.
bool entryfield_set_text(HWND hwnd, std::string_view cp850);
std::optional<std::string> entryfield_text(HWND hwnd);

}  // namespace lx::win
