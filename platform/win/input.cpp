// Host events become the messages of the queue: mouse and keyboard input to the window that takes
// it, sizes, moves, closing and activation to the top-level windows.
#include "platform/win/input.h"

#include "platform/host/events.h"
#include "platform/win/focus.h"
#include "platform/win/menu.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "platform/win/window_info.h"
#include "platform/win/window_pos.h"

namespace lx::win {
namespace {

USHORT button_message(int button, bool down, int clicks)
{
    // Even click counts are double clicks, odd ones plain presses: four quick presses with counts
    // 1, 2, 3, 4 give DOWN, DBLCLK, DOWN, DBLCLK. A release is an UP whatever its count.
    bool dbl = down && clicks >= 2 && clicks % 2 == 0;
    switch (button) {
        case 1:
            return down ? (dbl ? WM_BUTTON1DBLCLK : WM_BUTTON1DOWN) : WM_BUTTON1UP;
        case 2:
            return down ? (dbl ? WM_BUTTON2DBLCLK : WM_BUTTON2DOWN) : WM_BUTTON2UP;
        default:
            // No message for other buttons; window_event takes 0 as nothing to post.
            return 0;
    }
}

// Where a mouse event at (x, y) of top-level window `top` goes, and its coordinates there.
HWND mouse_target(Window& top, int x, int y, bool use_capture, POINTL* at)
{
    HWND capture = WinQueryCapture(HWND_DESKTOP, FALSE);
    HWND target = 0;
    if (use_capture && capture) {
        target = capture;
        // Goes through desktop coordinates, as the capturing window may belong to another
        // top-level window. Point (10, 20) in a window at (100, 100), captured by one at (150,
        // 110), becomes (-40, 10): positions outside the capturing window, negative ones included,
        // are normal during a drag.
        POINTL from = desktop_origin(top.handle);
        POINTL to = desktop_origin(capture);
        *at = POINTL{x + from.x - to.x, y + from.y - to.y};
    } else {
        target = window_at(top.handle, x, y);
        POINTL o = origin_in_top_level(target);
        *at = POINTL{x - o.x, y - o.y};
    }
    // Input for a window that does not accept it is dropped, not passed on to its parent or to the
    // window beneath.
    return target && accepts_input(target) ? target : 0;
}

void post_mouse(Window& top, const host::Event& e, USHORT msg)
{
    POINTL at{};
    HWND target = mouse_target(top, e.x, e.y, true, &at);
    if (!target) return;
    if (msg == WM_MOUSEMOVE)
        post_mouse_move(target, MPFROM2SHORT(at.x, at.y), MPFROM2SHORT(0, e.flags));
    else
        post_message(target, msg, MPFROM2SHORT(at.x, at.y), MPFROM2SHORT(0, e.flags));
}

// The wheel ignores the capture and scrolls the window under the pointer. Each notch becomes one
// line message, so a wheel value of -3 posts three SB_LINEDOWN; the limit of 16 keeps one large
// turn from flooding the queue.
void post_wheel(Window& top, const host::Event& e)
{
    POINTL at{};
    HWND target = mouse_target(top, e.x, e.y, false, &at);
    if (!target) return;
    int notches = e.wheel > 0 ? e.wheel : -e.wheel;
    for (int i = 0; i < notches && i < 16; ++i)
        post_message(target, WM_VSCROLL, MPFROMSHORT(0),
                     MPFROM2SHORT(0, e.wheel > 0 ? SB_LINEUP : SB_LINEDOWN));
}

HWND keyboard_target()
{
    HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
    // With no focus window the keys go to the active top-level window, whose frame procedure can
    // still offer them to its menu. A focus window that does not accept input loses the key; the
    // active window is not tried instead.
    HWND target = focus ? focus : active_window();
    return target && accepts_input(target) ? target : 0;
}

void post_key(const host::Event& e, bool down)
{
    HWND target = keyboard_target();
    if (!target) return;
    USHORT flags = static_cast<USHORT>(KC_SCANCODE | e.flags);
    if (e.vk) flags |= KC_VIRTUALKEY;
    if (!down) flags |= KC_KEYUP;
    if (e.repeat) flags |= KC_PREVDOWN;
    unsigned char ch = 0;
    // Only a press carries a character. A release has 0 there and is recognised by KC_KEYUP with
    // its scan code and virtual key.
    if (down && !e.text.empty()) {
        ch = static_cast<unsigned char>(e.text[0]);
        flags |= KC_CHAR;
    }
    // The repeat count 1 sits in the low byte and the scan code in the high byte: scan code 0x1E
    // gives 0x1E01.
    USHORT counts = static_cast<USHORT>(1 | (e.scan << 8));
    post_message(target, WM_CHAR, MPFROM2SHORT(flags, counts), MPFROM2SHORT(ch, e.vk));
    // Characters beyond the first (composed input) follow as characters alone.
    for (size_t i = 1; down && i < e.text.size(); ++i)
        post_message(target, WM_CHAR, MPFROM2SHORT(KC_CHAR, 1),
                     MPFROM2SHORT(static_cast<unsigned char>(e.text[i]), 0));
}

void post_text(const host::Event& e)
{
    HWND target = keyboard_target();
    if (!target) return;
    // One message for each byte, with no scan code or virtual key because no single key stands
    // behind the text. Of the modifiers only Shift is kept.
    for (char c : e.text)
        post_message(target, WM_CHAR, MPFROM2SHORT(KC_CHAR | (e.flags & KC_SHIFT), 1),
                     MPFROM2SHORT(static_cast<unsigned char>(c), 0));
}

// A disabled window hands its activation to the enabled window it owns (the dialog it runs).
HWND enabled_owned_window(HWND top)
{
    for (HWND h : top_level_windows()) {
        Window* w = find_window(h);
        // The owner may be a control deep inside the window, so its top-level window is compared
        // and not the owner itself.
        if (w && h != top && top_level_of(w->owner) == top && (w->style & WS_VISIBLE) && accepts_input(h))
            return h;
    }
    return 0;
}

void focus_gained(Window& top)
{
    HWND h = top.handle;
    // Activation stops here for a disabled window: the dialog's host window is activated instead,
    // and neither the active window nor the focus changes in this call.
    if (!accepts_input(h)) {
        if (HWND modal = enabled_owned_window(h)) {
            if (Window* m = find_window(modal)) m->host->activate();
        }
        return;
    }
    // A popup coming forward leaves the active window and the focus where they are.
    if (top.host && top.host->kind() == host::WindowKind::popup) return;
    activate_top_level(h, true);
    HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
    if (focus && top_level_of(focus) == h) return;
    // Activation runs window procedures, which may destroy this window, so `top` must not be used
    // after it. The handle copied at the start is looked up afresh.
    Window* again = find_window(h);
    if (!again) return;
    // The choice falls from the window that last had the focus to the client, then to the
    // top-level window itself, for instance a frame without a client that never had a focus window
    // inside.
    HWND give = again->last_focus;
    if (!find_window(give) || !accepts_input(give)) give = WinWindowFromID(h, FID_CLIENT);
    if (!give) give = h;
    WinSetFocus(HWND_DESKTOP, give);
}

// An event of one top-level window, the one the host named.
void window_event(Window& top, const host::Event& e)
{
    using K = host::Event::Kind;
    switch (e.kind) {
        case K::close:
            if (top.host->kind() == host::WindowKind::popup) {
                end_menu_mode();
            } else if (!accepts_input(top.handle)) {
                // A window disabled under a modal dialog cannot be closed: the dialog comes forward.
                if (HWND modal = enabled_owned_window(top.handle)) find_window(modal)->host->activate();
            } else {
                // Posted as a request; the window stays until its procedure handles the message,
                // and a frame passes it to its client first.
                post_message(top.handle, WM_CLOSE, nullptr, nullptr);
            }
            break;
        case K::resized:
            apply_position(top.handle, 0, 0, e.cx, e.cy, SWP_SIZE, true);
            break;
        case K::moved:
            sync_top_level_position(top);
            break;
        case K::exposed:
            present_whole(top.handle);
            break;
        case K::focus_gained:
            focus_gained(top);
            break;
        case K::focus_lost:
            end_menu_mode();
            break;
        case K::mouse_move:
            post_mouse(top, e, WM_MOUSEMOVE);
            break;
        case K::button_down:
        case K::button_up:
            if (USHORT msg = button_message(e.button, e.kind == K::button_down, e.clicks))
                post_mouse(top, e, msg);
            break;
        case K::wheel:
            post_wheel(top, e);
            break;
        default:
            break;
    }
}

void handle(const host::Event& e)
{
    using K = host::Event::Kind;
    switch (e.kind) {
        case K::quit:
            post_message(0, WM_QUIT, nullptr, nullptr);
            break;
        // The keyboard goes to the focus window, whichever host window reported it.
        case K::key_down:
        case K::key_up:
            post_key(e, e.kind == K::key_down);
            break;
        case K::text:
            post_text(e);
            break;
        default:
            // An event whose host window no longer belongs to a window here is dropped.
            if (Window* top = window_of_host(e.window)) window_event(*top, e);
            break;
    }
}

}  // namespace

bool key_is_down(USHORT vk)
{
    // Only the modifier keys can be asked about; for others the answer is false. Both Alt keys
    // share one flag, so they cannot be told apart.
    USHORT f = host::modifier_flags();
    switch (vk) {
        case VK_SHIFT:
            return f & KC_SHIFT;
        case VK_CTRL:
            return f & KC_CTRL;
        case VK_ALT:
        case VK_ALTGRAF:
            return f & KC_ALT;
        default:
            return false;
    }
}

bool button1_is_down()
{
    return host::button_is_down(1);
}

bool is_input_message(USHORT msg)
{
    // The range test relies on the button messages of both buttons having consecutive values.
    // Wheel turns are posted as WM_VSCROLL and do not count as input here.
    return msg == WM_CHAR || msg == WM_MOUSEMOVE || (msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON2DBLCLK);
}

// Takes at most one host event; false means none came within the timeout. Mouse and key events are
// only posted, but focus changes call window procedures before this returns, so callers must
// expect windows to change or vanish meanwhile.
bool pump_host_events(int timeout_ms)
{
    host::Event e;
    if (!host::next_event(&e, timeout_ms)) return false;
    handle(e);
    return true;
}

}  // namespace lx::win
