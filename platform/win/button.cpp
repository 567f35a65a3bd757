// WC_BUTTON with BS_PUSHBUTTON: pressed while the mouse is down on it, WM_COMMAND (its id,
// CMDSRC_PUSHBUTTON) to its owner on release inside, on Space, and on BM_CLICK.
#include <memory>

#include "platform/win/a11y_provider.h"
#include "platform/win/controls.h"
#include "platform/win/paint.h"
#include "platform/win/window_data.h"
#include "platform/win/window_info.h"

namespace lx::win {

namespace {

// Per-window state of a push button.
struct ButtonData : WindowData {
    bool focused = false;
    bool tracking = false;  // button 1 went down on it; the capture is ours
    bool pressed = false;   // drawn pushed in: tracking with the pointer inside, or Space held
    bool space_down = false;
};

ButtonData* data(HWND hwnd)
{
    return data_of<ButtonData>(hwnd);
}

bool is_push_button(HWND hwnd)
{
    return hwnd && is_class(hwnd, WC_BUTTON);
}

bool inside(HWND hwnd, MPARAM mp1)
{
    return rect_contains(control_rect(hwnd), static_cast<SHORT>(SHORT1FROMMP(mp1)),
                         static_cast<SHORT>(SHORT2FROMMP(mp1)));
}

void set_pressed(HWND hwnd, ButtonData* d, bool pressed)
{
    if (d->pressed == pressed) return;
    d->pressed = pressed;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void click(HWND hwnd, bool by_pointer)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
    if (!owner) return;
    WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, by_pointer ? TRUE : FALSE));
}

// The default emphasis follows the focus among the push buttons of one parent.
void invalidate_sibling_buttons(HWND hwnd)
{
    HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
    for (size_t i = 0, n = child_count(parent); i < n; ++i) {
        HWND sibling = child_at(parent, i);
        if (is_push_button(sibling)) WinInvalidateRect(sibling, nullptr, FALSE);
    }
}

void button_down(HWND hwnd, ButtonData* d)
{
    WinSetFocus(HWND_DESKTOP, hwnd);
    WinSetCapture(HWND_DESKTOP, hwnd);
    d->tracking = true;
    set_pressed(hwnd, d, true);
}

void button_up(HWND hwnd, ButtonData* d, MPARAM mp1)
{
    if (!d->tracking) return;
    d->tracking = false;
    WinSetCapture(HWND_DESKTOP, 0);
    set_pressed(hwnd, d, false);
    if (inside(hwnd, mp1)) click(hwnd, true);
}

bool key(HWND hwnd, ButtonData* d, MPARAM mp1, MPARAM mp2)
{
    USHORT flags = SHORT1FROMMP(mp1);
    bool space = ((flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE) ||
                 ((flags & KC_CHAR) && SHORT1FROMMP(mp2) == ' ');
    if (!space || (flags & (KC_CTRL | KC_ALT))) return false;
    if (!(flags & KC_KEYUP)) {
        d->space_down = true;
        set_pressed(hwnd, d, true);
    } else if (d->space_down) {
        d->space_down = false;
        set_pressed(hwnd, d, d->tracking);
        click(hwnd, false);
    }
    return true;
}

void focus_changed(HWND hwnd, ButtonData* d, bool gained)
{
    d->focused = gained;
    if (!gained) {
        d->space_down = false;
        set_pressed(hwnd, d, d->tracking);
    }
    invalidate_sibling_buttons(hwnd);
}

// Whether hwnd is drawn as the default push button now: the focused one, or the BS_DEFAULT one
// while no other push button of its dialog has the focus.
bool button_shows_default(HWND hwnd)
{
    if (!is_push_button(hwnd)) return false;
    HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
    if (focus == hwnd) return true;
    if (!(window_style(hwnd) & BS_DEFAULT)) return false;
    return !(is_push_button(focus) &&
             WinQueryWindow(focus, QW_PARENT, FALSE) == WinQueryWindow(hwnd, QW_PARENT, FALSE));
}

void paint_button(HWND hwnd, const ButtonData* d)
{
    std::string text = window_text(hwnd);
    bool is_default = button_shows_default(hwnd);
    paint_window(hwnd, [&](const style::Canvas& c, const RECTL& r) {
        style::push_button(c, r, text, d->pressed, is_default, d->focused);
    });
}

// A push button: "click" does what a click does; the button Enter would press is the default.
// Its key is the binding's accelerator: Escape for the cancel button (the dialog manager turns Esc
// into its command), Return for the default one.
class ButtonAccessible : public Accessible {
public:
    void describe(HWND hwnd, a11y::Description& d) const override
    {
        d.role = a11y::Role::push_button;
        d.interfaces |= a11y::Interface::actions;
        d.states |= a11y::State::focusable;
        bool is_default = button_shows_default(hwnd);
        if (is_default) d.states |= a11y::State::is_default;
        const char* key = WinQueryWindowUShort(hwnd, QWS_ID) == DID_CANCEL ? "Escape"
                          : is_default                                     ? "Return"
                                                                           : "";
        d.actions.push_back(
            a11y::Action{"click", "Clicks the button", *key ? std::string(";;") + key : std::string()});
    }

    bool act(HWND hwnd, const a11y::Node&, int action) const override
    {
        if (action != 0 || !accepts_input(hwnd)) return false;
        return WinPostMsg(hwnd, BM_CLICK, MPVOID, MPVOID) != FALSE;
    }
};

}  // namespace

const Accessible& button_accessible()
{
    static const ButtonAccessible a;
    return a;
}

MRESULT button_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    ButtonData* d = data(hwnd);
    if (!d && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE:
            set_window_data(hwnd, std::make_unique<ButtonData>());
            return 0;
        case WM_PAINT:
            paint_button(hwnd, d);
            return 0;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            button_down(hwnd, d);
            return MRFROMSHORT(TRUE);
        case WM_MOUSEMOVE:
            if (d->tracking) set_pressed(hwnd, d, inside(hwnd, mp1));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            button_up(hwnd, d, mp1);
            return MRFROMSHORT(TRUE);
        case WM_CHAR:
            if (key(hwnd, d, mp1, mp2)) return MRFROMSHORT(TRUE);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SETFOCUS:
            focus_changed(hwnd, d, SHORT1FROMMP(mp2) != 0);
            return 0;
        case WM_ENABLE:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case BM_CLICK:
            click(hwnd, false);
            return 0;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace lx::win
