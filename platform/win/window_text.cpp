// Window text, asked of the window itself through the window-parameter messages: a control that
// owns its text (the entry field) answers from its own state, every other window through default
// processing from the core's copy, which a frame also shows as its host window's title.
#include "platform/win/window_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/cp850.h"
#include "platform/trace.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace lx::win {

std::optional<std::string_view> text_to_set(const WNDPARAMS* params)
{
    if (!params || !(params->fsStatus & WPM_TEXT)) return std::nullopt;
    // Tested before the pointer, so a zero length with a null pointer is a valid request to clear
    // the text.
    if (params->cchText == 0) return std::string_view();
    if (!params->pszText) return std::nullopt;
    // The text ends at its terminator or at cchText, whichever comes first: a count of 10 over
    // "abc" gives 3 characters. The view points into the sender's buffer and lives no longer than
    // that.
    return std::string_view(params->pszText, strnlen(params->pszText, params->cchText));
}

bool answer_text_query(WNDPARAMS* params, std::string_view text)
{
    if (!params) return false;
    // Comes before the length query: when both flags are set, the text is copied and cchText holds
    // the copied length.
    if (params->fsStatus & WPM_TEXT) {
        if (!params->pszText || params->cchText == 0) return false;
        // On entry cchText is the buffer size including the terminator; zero was refused above, so
        // the subtraction cannot wrap. "Window" into a size of 5 copies "Wind", and cchText
        // returns 4.
        size_t n = std::min<size_t>(text.size(), params->cchText - 1);
        std::memcpy(params->pszText, text.data(), n);
        params->pszText[n] = '\0';
        params->cchText = static_cast<ULONG>(n);
        return true;
    }
    if (params->fsStatus & WPM_CCHTEXT) {
        params->cchText =
            static_cast<ULONG>(std::min<size_t>(text.size(), std::numeric_limits<ULONG>::max()));
        return true;
    }
    return false;
}

MRESULT default_window_params(HWND hwnd, USHORT msg, MPARAM mp1)
{
    Window* w = find_window(hwnd);
    if (!w) return MRFROMSHORT(FALSE);
    if (msg == WM_QUERYWINDOWPARAMS)
        return MRFROMSHORT(answer_text_query(static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)), w->text));
    // Any message other than the query is handled as a request to set the text.
    std::optional<std::string_view> text = text_to_set(static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1)));
    if (!text) return MRFROMSHORT(FALSE);
    // Copies the characters, because the view refers to the sender's memory.
    w->text = *text;
    if (w->host) w->host->set_title(cp850_to_utf8(w->text));
    if (!is_top_level(*w)) invalidate_all(hwnd);
    report_text_changed(hwnd);
    return MRFROMSHORT(TRUE);
}

}  // namespace lx::win

using namespace lx::win;

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    BOOL ok = FALSE;
    if (find_window(hwnd)) {
        // A null pointer sets an empty text.
        std::string_view text = pszText ? pszText : "";
        // Only read: the record is the same for setting and querying.
        WNDPARAMS params{WPM_TEXT, static_cast<ULONG>(text.size()), const_cast<PSZ>(text.data())};
        // Goes through the procedure, not straight to w->text, so a control that keeps its own
        // text can take it; its answer becomes the result.
        ok = call_window_proc(hwnd, WM_SETWINDOWPARAMS, &params, nullptr) ? TRUE : FALSE;
    }
    LX_TRACE("WinSetWindowText", ok, hwnd, pszText);
    return ok;
}

SHORT WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer)
{
    SHORT n = 0;
    if (find_window(hwnd) && pchBuffer && cchBufferMax > 0) {
        // Leaves an empty string in the buffer if the procedure does not answer.
        pchBuffer[0] = '\0';
        WNDPARAMS params{WPM_TEXT, static_cast<ULONG>(cchBufferMax), pchBuffer};
        if (call_window_proc(hwnd, WM_QUERYWINDOWPARAMS, &params, nullptr))
            n = static_cast<SHORT>(std::min<ULONG>(params.cchText, static_cast<ULONG>(cchBufferMax - 1)));
        // The procedure's count was capped at cchBufferMax - 1, so this write stays inside the
        // buffer: with a size of 8, n is at most 7.
        pchBuffer[n] = '\0';
    }
    LX_TRACE("WinQueryWindowText", n, hwnd, cchBufferMax, pchBuffer);
    return n;
}

SHORT WinQueryWindowTextLength(HWND hwnd)
{
    SHORT n = 0;
    if (find_window(hwnd)) {
        // Asks for the length alone, so no buffer is needed; the answer is capped at 32767 to fit
        // a SHORT.
        WNDPARAMS params{WPM_CCHTEXT, 0, nullptr};
        if (call_window_proc(hwnd, WM_QUERYWINDOWPARAMS, &params, nullptr))
            n = static_cast<SHORT>(std::min<ULONG>(params.cchText, 0x7fff));
    }
    LX_TRACE("WinQueryWindowTextLength", n, hwnd);
    return n;
}
