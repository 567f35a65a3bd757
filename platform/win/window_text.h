// The text part of the window-parameter messages (WM_SETWINDOWPARAMS, WM_QUERYWINDOWPARAMS): the
// core's copy of a window's text for default processing, and the helpers of the windows that keep
// their own.
#pragma once

#include <optional>
#include <string_view>

#include "platform/os2.h"

namespace lx::win {

// Default processing of both messages: the core's copy of the text.
MRESULT default_window_params(HWND hwnd, USHORT msg, MPARAM mp1);

// The text a WM_SETWINDOWPARAMS carries (nullopt when it carries none or a broken one), and the
// answer to a WM_QUERYWINDOWPARAMS from `text` (false for a request that cannot be answered).
std::optional<std::string_view> text_to_set(const WNDPARAMS* params);
bool answer_text_query(WNDPARAMS* params, std::string_view text);

}  // namespace lx::win
