// Default processing of messages that a window procedure does not handle.
#include "platform/trace.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "platform/win/window_text.h"

using namespace lx::win;

MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT mr = nullptr;
    Window* w = find_window(hwnd);
    if (w) {
        switch (msg) {
            case WM_CLOSE:
                post_message(0, WM_QUIT, nullptr, nullptr);
                break;
            case WM_PAINT: {
                HPS hps = WinBeginPaint(hwnd, 0, nullptr);
                if (hps) WinEndPaint(hps);
                break;
            }
            case WM_CHAR:
                // Keys a window does not use go to its owner: a control's Tab and Enter reach the
                // dialog, a client's Alt+F the frame and its menu.
                if (find_window(w->owner)) mr = WinSendMsg(w->owner, msg, mp1, mp2);
                break;
            case WM_SETWINDOWPARAMS:
            case WM_QUERYWINDOWPARAMS:
                mr = default_window_params(hwnd, msg, mp1);
                break;
            case WM_MOUSEMOVE:
                WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
                mr = MRFROMSHORT(TRUE);
                break;
            default:
                break;
        }
    }
    LX_TRACE("WinDefWindowProc", mr, hwnd, msg, mp1, mp2);
    return mr;
}
