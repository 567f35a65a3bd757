/*
 * Small helpers that the control window procedures share, each working from a window handle
 * through public window calls and keeping no state.
 */
#include "platform/win/controls.h"

#include <vector>

namespace lx::win {

RECTL control_rect(HWND hwnd)
{
    RECTL r{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &r);
    return r;
}

std::string window_text(HWND hwnd)
{
    SHORT length = WinQueryWindowTextLength(hwnd);
    if (length <= 0) return {};
    // One more than the length leaves room for the terminator, which the returned string omits.
    std::vector<CHAR> buffer(static_cast<size_t>(length) + 1);
    SHORT got = WinQueryWindowText(hwnd, static_cast<SHORT>(buffer.size()), buffer.data());
    return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

void notify_owner(HWND hwnd, USHORT code)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
    if (!owner) return;
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(hwnd));
}

}  // namespace lx::win
