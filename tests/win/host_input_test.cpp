// The dialog driven through host events, as a user's keyboard and mouse reach it: keys and typed
// UTF-8, clicks and double clicks, the wheel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/win/internal.h"
#include "platform/win/window.h"
#include "tests/support/dialog_harness.h"

namespace lx::test {
namespace {

using HostInput = DialogHarness;

uint32_t host_id(HWND dlg)
{
    win::Window* w = win::find_window(dlg);
    return w && w->host ? w->host->id() : 0;
}

void push_key(HWND dlg, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod = KMOD_NONE,
              const char* text = nullptr)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = host_id(dlg);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    if (text) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        t.text.windowID = host_id(dlg);
        SDL_strlcpy(t.text.text, text, sizeof t.text.text);
        SDL_PushEvent(&t);
    }
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void push_text(HWND dlg, const char* utf8)
{
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = host_id(dlg);
    SDL_strlcpy(t.text.text, utf8, sizeof t.text.text);
    SDL_PushEvent(&t);
}

// A press and release of the left button at a point of a control, `clicks` counting as the host does.
void push_click(HWND dlg, HWND control, LONG x, LONG y, int clicks = 1)
{
    RECTL r = win::window_rect_in_parent(control);
    RECTL d;
    WinQueryWindowRect(dlg, &d);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = host_id(dlg);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = static_cast<Sint32>(r.xLeft + x);
    e.button.y = static_cast<Sint32>(d.yTop - 1 - (r.yBottom + y));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = e.button.windowID;
    motion.motion.x = e.button.x;
    motion.motion.y = e.button.y;
    SDL_PushEvent(&motion);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void push_wheel(HWND dlg, int notches)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = host_id(dlg);
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

TEST_F(HostInput, KeysAndTypedTextReachTheFocusedControlThenTheDialog)
{
    USHORT result = run({[](HWND dlg) {
                             ASSERT_NE(host_id(dlg), 0u);
                             push_key(dlg, SDLK_c, SDL_SCANCODE_C, KMOD_NONE, "c");
                             push_text(dlg, "af\xc3\xa9");    // "afé": é is 0x82 in code page 850
                             push_text(dlg, "\xe2\x82\xac");  // the euro sign is not in it: refused
                         },
                         [](HWND dlg) {
                             EXPECT_EQ(item_text(dlg, kFileName), "caf\x82");
                             push_key(dlg, SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LSHIFT);
                             push_key(dlg, SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL);
                         },
                         [](HWND dlg) {
                             EXPECT_EQ(item_text(dlg, kFileName), "caf");
                             EXPECT_EQ(win::clipboard_text(), "\x82");
                             push_key(dlg, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, "\t");
                         },
                         [](HWND) { EXPECT_EQ(focus_id(), kDirList); },
                         [](HWND dlg) { push_key(dlg, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT); },
                         [](HWND) { EXPECT_EQ(focus_id(), kFileName); },
                         [](HWND dlg) { push_key(dlg, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, "\r"); }});
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(notes.back(), (Note{WM_COMMAND, DID_OK, CMDSRC_PUSHBUTTON}));
}

TEST_F(HostInput, EscapeKeyCancels)
{
    EXPECT_EQ(run({[](HWND dlg) { push_key(dlg, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b"); }}),
              DID_CANCEL);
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
             push_wheel(dlg, -1);
         },
         [](HWND dlg) {
             EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dlg, kDirList, LM_QUERYTOPINDEX, MPVOID, MPVOID)), 3u);
             RECTL r = win::window_rect_in_parent(item(dlg, DID_CANCEL));
             push_click(dlg, item(dlg, DID_CANCEL), (r.xRight - r.xLeft) / 2, (r.yTop - r.yBottom) / 2);
         },
         [](HWND dlg) { WinDismissDlg(dlg, 9); }},
        fill);
    std::vector<USHORT> expected = {LN_SETFOCUS, LN_SELECT, LN_SELECT,   LN_ENTER,
                                    LN_SELECT,   LN_SCROLL, LN_KILLFOCUS};
    EXPECT_EQ(codes(WM_CONTROL, kDirList), expected);
    EXPECT_EQ(notes.back(), (Note{WM_COMMAND, DID_CANCEL, CMDSRC_PUSHBUTTON}));
}

void push_owner_click(HWND owner_frame)
{
    win::Window* w = win::find_window(owner_frame);
    ASSERT_TRUE(w && w->host);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = w->host->id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = 40;
    e.button.y = 40;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

TEST_F(HostInput, TheOwnerTakesNoInputWhileTheDialogRuns)
{
    owner_inputs = 0;
    run({[&](HWND) { push_owner_click(owner_frame); },
         [&](HWND dlg) {
             EXPECT_EQ(owner_inputs, 0);
             EXPECT_EQ(focus_id(), kFileName);
             WinDismissDlg(dlg, 0);
         }});
    // Afterwards the same click reaches it.
    push_owner_click(owner_frame);
    QMSG qmsg;
    while (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(0, &qmsg);
    EXPECT_EQ(owner_inputs, 1);
}

}  // namespace
}  // namespace lx::test
