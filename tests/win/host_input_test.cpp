// The dialog driven through host events, as a user's keyboard and mouse reach it: keys and typed
// UTF-8, clicks and double clicks, the wheel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/win/desktop.h"
#include "platform/win/testing.h"
#include "platform/win/window_info.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/host_input.h"

namespace lx::test {
namespace {

using HostInput = DialogTest;

// A key pressed and released.
void press_key(SDL_Keycode key, Uint16 mod = KMOD_NONE, const char* text = nullptr)
{
    host_key_down(key, mod, text);
    host_key_up(key, mod);
}

// A press and release of the left button at a point of a control, the pointer moved there first.
void push_click(HWND dlg, HWND control, LONG x, LONG y, int clicks = 1)
{
    RECTL r = win::window_rect_in_parent(control);
    host_motion(dlg, r.xLeft + x, r.yBottom + y);
    host_button(dlg, r.xLeft + x, r.yBottom + y, true, clicks);
    host_button(dlg, r.xLeft + x, r.yBottom + y, false, clicks);
}

TEST_F(HostInput, KeysAndTypedTextReachTheFocusedControlThenTheDialog)
{
    USHORT result =
        run({[](HWND dlg) {
                 ASSERT_NE(win::testing::host_window_id(dlg), 0u);
                 press_key(SDLK_c, KMOD_NONE, "c");
                 host_text("af\xc3\xa9");    // "afé": é is 0x82 in code page 850
                 host_text("\xe2\x82\xac");  // the euro sign is not in it: refused
             },
             [](HWND dlg) {
                 EXPECT_EQ(item_text(dlg, kFileName), "caf\x82");
                 press_key(SDLK_LEFT, KMOD_LSHIFT);
                 press_key(SDLK_x, KMOD_LCTRL);
             },
             [](HWND dlg) {
                 EXPECT_EQ(item_text(dlg, kFileName), "caf");
                 EXPECT_EQ(win::clipboard_text(), "\x82");
                 press_key(SDLK_TAB, KMOD_NONE, "\t");
             },
             [](HWND) { EXPECT_EQ(focus_id(), kDirList); }, [](HWND) { press_key(SDLK_TAB, KMOD_LSHIFT); },
             [](HWND) { EXPECT_EQ(focus_id(), kFileName); },
             [](HWND) { press_key(SDLK_RETURN, KMOD_NONE, "\r"); }});
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(notes().back(), (Note{WM_COMMAND, DID_OK, CMDSRC_PUSHBUTTON}));
}

TEST_F(HostInput, EscapeKeyCancels)
{
    EXPECT_EQ(run({[](HWND) { press_key(SDLK_ESCAPE, KMOD_NONE, "\x1b"); }}), DID_CANCEL);
}

TEST_F(HostInput, ClicksDoubleClicksAndTheWheelOnAList)
{
    auto fill = [](HWND dlg) {
        for (int i = 0; i < 20; ++i) {
            std::string name = "DIR" + std::to_string(10 + i);
            WinSendDlgItemMsg(dlg, kDirList, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                              MPFROMP(name.c_str()));
        }
    };
    on_command = [](HWND, USHORT) {};
    run({[](HWND dlg) {
             POINTL p = list_row_centre(item(dlg, kDirList), 2);
             push_click(dlg, item(dlg, kDirList), p.x, p.y);
         },
         [](HWND dlg) {
             EXPECT_EQ(focus_id(), kDirList);
             POINTL p = list_row_centre(item(dlg, kDirList), 4);
             push_click(dlg, item(dlg, kDirList), p.x, p.y, 1);
             push_click(dlg, item(dlg, kDirList), p.x, p.y, 2);
         },
         [](HWND dlg) {
             POINTL p = list_row_centre(item(dlg, kDirList), 0);
             push_click(dlg, item(dlg, kDirList), p.x, p.y);  // puts the pointer over the list
             host_wheel(dlg, -1);
         },
         [](HWND dlg) {
             EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dlg, kDirList, LM_QUERYTOPINDEX, MPVOID, MPVOID)), 3u);
             RECTL r = win::window_rect_in_parent(item(dlg, DID_CANCEL));
             push_click(dlg, item(dlg, DID_CANCEL), (r.xRight - r.xLeft) / 2, (r.yTop - r.yBottom) / 2);
         },
         Dismiss(9)},
        fill);
    std::vector<USHORT> expected = {LN_SETFOCUS, LN_SELECT, LN_SELECT,   LN_ENTER,
                                    LN_SELECT,   LN_SCROLL, LN_KILLFOCUS};
    EXPECT_EQ(codes(WM_CONTROL, kDirList), expected);
    EXPECT_EQ(notes().back(), (Note{WM_COMMAND, DID_CANCEL, CMDSRC_PUSHBUTTON}));
}

// A click on the owner, 40 pels in from its top-left corner.
void push_owner_click(HWND owner_frame)
{
    RECTL r;
    WinQueryWindowRect(owner_frame, &r);
    host_button(owner_frame, 40, r.yTop - 1 - 40, true);
    host_button(owner_frame, 40, r.yTop - 1 - 40, false);
}

TEST_F(HostInput, TheOwnerTakesNoInputWhileTheDialogRuns)
{
    auto owner_inputs = [&] {
        return count_of(owner_client, WM_BUTTON1DOWN) + count_of(owner_client, WM_CHAR);
    };
    run({[&](HWND) { push_owner_click(owner_frame); },
         [&](HWND dlg) {
             EXPECT_EQ(owner_inputs(), 0u);
             EXPECT_EQ(focus_id(), kFileName);
             WinDismissDlg(dlg, 0);
         }});
    // Afterwards the same click reaches it.
    push_owner_click(owner_frame);
    QMSG qmsg;
    while (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(0, &qmsg);
    EXPECT_EQ(owner_inputs(), 1u);
}

}  // namespace
}  // namespace lx::test
