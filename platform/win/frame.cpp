// The frame window class (WC_FRAME): the standard frame with its action bar and client, and the
// bordered frame of dialogs.
#include "platform/win/frame.h"

#include <algorithm>

#include "platform/host/font.h"
#include "platform/resources.h"
#include "platform/trace.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/controls.h"
#include "platform/win/desktop.h"
#include "platform/win/menu.h"
#include "platform/win/menu_template.h"
#include "platform/win/paint.h"
#include "platform/win/pointer_image.h"
#include "platform/win/style.h"
#include "platform/win/win_state.h"
#include "platform/win/window_info.h"
#include "platform/win/window_pos.h"

namespace lx::win {
namespace {

constexpr LONG kDefaultWidth = 800;  // FCF_SHELLPOSITION at 1x: room for a picture, on any desktop
constexpr LONG kDefaultHeight = 600;

void layout_frame(HWND frame)
{
    Window* w = find_window(frame);
    if (!w) return;
    LONG cx = w->cx, cy = w->cy;
    LONG bar = 0;
    if (HWND menu = WinWindowFromID(frame, FID_MENU)) {
        bar = std::min(menu_bar_height(), cy);
        apply_position(menu, 0, cy - bar, cx, bar, SWP_MOVE | SWP_SIZE, false);
    }
    if (HWND client = WinWindowFromID(frame, FID_CLIENT))
        apply_position(client, 0, 0, cx, std::max<LONG>(cy - bar, 0), SWP_MOVE | SWP_SIZE, false);
}

// A sizable frame keeps its action bar's items and a line of client area: a user cannot shrink it
// further (its minimum tracking size).
void limit_tracking(HWND frame)
{
    Window* w = find_window(frame);
    if (!w || !w->host) return;
    LONG line = host::Font::system().metrics().height;
    HWND menu = WinWindowFromID(frame, FID_MENU);
    LONG cx = menu ? menu_bar_width(menu) : line;
    LONG cy = (menu ? menu_bar_height() : 0) + line;
    w->host->set_minimum_size(static_cast<int>(cx), static_cast<int>(cy));
}

void paint_frame(HWND frame)
{
    ULONG style_bits = window_style(frame);
    paint_window(frame, [&](const style::Canvas& c, const RECTL& all) {
        if (HWND client = WinWindowFromID(frame, FID_CLIENT)) {
            // The client paints its own part right after: only the rest is the frame's.
            RECTL cr = window_rect_in_parent(client);
            style::fill(c, RECTL{0, cr.yTop, all.xRight, all.yTop}, style::colour::face);
            style::fill(c, RECTL{0, 0, all.xRight, cr.yBottom}, style::colour::face);
            style::fill(c, RECTL{0, cr.yBottom, cr.xLeft, cr.yTop}, style::colour::face);
            style::fill(c, RECTL{cr.xRight, cr.yBottom, all.xRight, cr.yTop}, style::colour::face);
        } else {
            style::fill(c, all, style::colour::face);
        }
        if (style_bits & FS_DLGBORDER) style::dialog_border(c, all);
    });
}

// A dialog of lines of text, icons and push buttons alone is a message box: an alert, whose lines
// a screen reader reads out when it comes up, as it does a GTK message dialog's.
bool is_message_box(const Window& w)
{
    return std::all_of(w.children.begin(), w.children.end(),
                       [](HWND c) { return is_class(c, WC_STATIC) || is_class(c, WC_BUTTON); });
}

// A frame: the standard frame (its name is its title bar's text) or a dialog (named after its
// heading, the first line of text in it, as it has no title bar).
class FrameAccessible : public Accessible {
public:
    void describe(HWND hwnd, a11y::Description& d) const override
    {
        Window* w = find_window(hwnd);
        if (!w || !is_top_level(*w)) {
            d.role = a11y::Role::panel;
            return;
        }
        d.interfaces |= a11y::Interface::window;
        bool dialog = (w->style & FS_DLGBORDER) != 0;
        d.role = !dialog ? a11y::Role::frame : is_message_box(*w) ? a11y::Role::alert : a11y::Role::dialog;
        if (state().dialogs.count(hwnd)) d.states |= a11y::State::modal;
        if (w->host && w->host->resizable()) d.states |= a11y::State::resizable;
        if (!d.name.empty()) return;
        if (!dialog) {
            d.name = task_list_title();  // what its title bar shows
            return;
        }
        for (HWND child : w->children) {
            if (is_text_line(child)) {
                d.name = name_of(find_window(child)->text);
                return;
            }
        }
    }
};

}  // namespace

const Accessible& frame_accessible()
{
    static const FrameAccessible a;
    return a;
}

MRESULT frame_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_SIZE:
            layout_frame(hwnd);
            return nullptr;
        case WM_PAINT:
            paint_frame(hwnd);
            return nullptr;
        case WM_CHAR: {
            HWND menu = WinWindowFromID(hwnd, FID_MENU);
            if (menu && menu_key(menu, SHORT1FROMMP(mp1), static_cast<unsigned char>(SHORT1FROMMP(mp2)),
                                 SHORT2FROMMP(mp2)))
                return MRFROMSHORT(TRUE);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
        case WM_COMMAND:
        case WM_CONTROL:
            // Commands of the frame's controls (the menu) are the client's.
            if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) return WinSendMsg(client, msg, mp1, mp2);
            return nullptr;
        case WM_CLOSE:
            if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) return WinSendMsg(client, msg, mp1, mp2);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace lx::win

using namespace lx::win;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, USHORT idResources,
                        HWND* phwndClient)
{
    HWND hwndFrame = 0, client = 0;
    ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    std::span<const uint8_t> menu_bytes;
    std::optional<PointerImage> icon;
    bool ok = hwndParent == HWND_DESKTOP;
    if (ok && (fcf & FCF_MENU)) {
        menu_bytes = lx::find_resource(RT_MENU, idResources);
        ok = parse_menu_template(menu_bytes).has_value();
    }
    if (ok && (fcf & FCF_ICON)) {
        icon = decode_pointer(lx::find_resource(RT_POINTER, idResources));
        ok = icon.has_value();
    }
    if (ok && pszClientClass) ok = find_class(pszClientClass) != nullptr;
    if (ok) {
        SIZEL desk = desktop_size();
        LONG cx = 0, cy = 0, x = 0, y = 0;
        if (fcf & FCF_SHELLPOSITION) {
            cx = std::min<LONG>(style::scaled(kDefaultWidth), desk.cx * 9 / 10);
            cy = std::min<LONG>(style::scaled(kDefaultHeight), desk.cy * 9 / 10);
            x = (desk.cx - cx) / 2;
            y = (desk.cy - cy) / 2;
        }
        HostPlacementRequest place{(fcf & FCF_SHELLPOSITION) != 0, (fcf & FCF_SIZEBORDER) != 0,
                                   (fcf & FCF_TASKLIST) != 0};
        hwndFrame = create_window(HWND_DESKTOP, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, x, y, cx, cy, 0, 0,
                                  &fcf, nullptr, &place);
    }
    if (hwndFrame && icon) {
        if (Window* w = find_window(hwndFrame); w && w->host) w->host->set_icon(icon->argb);
    }
    if (hwndFrame && (fcf & FCF_MENU)) {
        MenuCreateData init{menu_bytes};
        if (!WinCreateWindow(hwndFrame, WC_MENU, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwndFrame, HWND_TOP,
                             FID_MENU, &init, nullptr)) {
            WinDestroyWindow(hwndFrame);
            hwndFrame = 0;
        }
    }
    if (hwndFrame && pszClientClass) {
        client = WinCreateWindow(hwndFrame, pszClientClass, nullptr, flClientStyle | WS_VISIBLE, 0, 0, 0, 0,
                                 hwndFrame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            WinDestroyWindow(hwndFrame);
            hwndFrame = 0;
        }
    }
    if (hwndFrame) {
        layout_frame(hwndFrame);
        if (fcf & FCF_SIZEBORDER) limit_tracking(hwndFrame);
        if (flStyle & WS_VISIBLE) {
            WinShowWindow(hwndFrame, TRUE);
            if (find_window(client)) WinSetFocus(HWND_DESKTOP, client);
        }
    }
    if (!find_window(hwndFrame)) hwndFrame = 0;
    if (!hwndFrame) client = 0;
    if (phwndClient) *phwndClient = client;
    LX_TRACE("WinCreateStdWindow", hwndFrame, hwndParent, flStyle, pflCreateFlags, pszClientClass, pszTitle,
             flClientStyle, hmod, idResources, phwndClient);
    return hwndFrame;
}
