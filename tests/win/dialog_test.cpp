// The dialog manager driven like a user: initial focus, Tab and arrows, Enter and Esc, the modal
// loop over a disabled owner, malformed templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/host/font.h"
#include "platform/resources.h"
#include "platform/trace.h"
#include "platform/win/desktop.h"
#include "platform/win/window_info.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/little_endian.h"
#include "tests/support/sequence.h"
#include "tests/support/templates.h"

namespace lx::test {
namespace {

using Scenario = DialogTest;

// run returns only once the dialog has ended, so the checks inside the step see the modal state
// and those after it see what was restored.
TEST_F(Scenario, RunsModallyOverADisabledOwnerAndGivesTheFocusBack)
{
    // Kept outside the step so that the handle can be shown to be dead after the dialog ends.
    HWND dialog = 0;
    USHORT result = run({[&](HWND dlg) {
        dialog = dlg;
        EXPECT_TRUE(WinIsWindowVisible(dlg));
        EXPECT_FALSE(WinIsWindowEnabled(owner_frame));
        EXPECT_EQ(focus(), item(dlg, kFileName));  // the first item with WS_TABSTOP
        WinDismissDlg(dlg, 42);
    }});
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(WinIsWindow(0, dialog));
    EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
    EXPECT_EQ(focus(), owner_client);
}

// The first step counts and invalidates, the second counts again. Between the two only the
// dialog's modal loop runs, so a higher count proves that it dispatches paints to the disabled
// owner as well.
TEST_F(Scenario, TheOwnerStillPaintsUnderTheDialog)
{
    size_t before = 0;
    run({[&](HWND) {
             before = count_of(owner_client, WM_PAINT);
             WinInvalidateRect(owner_client, nullptr, FALSE);
         },
         [&](HWND dlg) {
             EXPECT_GT(count_of(owner_client, WM_PAINT), before);
             WinDismissDlg(dlg, 0);
         }});
}

// A horizontal unit is a quarter of the average character width, a vertical one an eighth of the
// font height. With an 8 x 16 font both come to 2 pels, so 240 x 170 units make 480 x 340 pels.
TEST_F(Scenario, DialogUnitsFollowTheSystemFont)
{
    host::FontMetrics m = host::Font::system().metrics();
    // Dividing by 4.0 keeps the fraction for lround: one unit of a 7-pel width is 1.75 and rounds
    // to 2, where whole division would give 1.
    auto x = [&](LONG units) { return static_cast<LONG>(std::lround(units * m.avg_char_width / 4.0)); };
    auto y = [&](LONG units) { return static_cast<LONG>(std::lround(units * m.height / 8.0)); };
    RECTL frame{}, open{}, files{};
    run({[&](HWND dlg) {
        frame = win::window_rect_in_parent(dlg);
        open = win::window_rect_in_parent(item(dlg, DID_OK));
        files = win::window_rect_in_parent(item(dlg, kFileList));
        WinDismissDlg(dlg, 0);
    }});
    EXPECT_EQ((std::vector<LONG>{frame.xLeft, frame.yBottom, frame.xRight - frame.xLeft,
                                 frame.yTop - frame.yBottom}),
              (std::vector<LONG>{x(8), y(8), x(240), y(170)}));
    // Position and size are rounded separately and then added. x(32) + x(64) can differ by a pel
    // from x(96), so the sum must stay as it is.
    EXPECT_EQ((std::vector<LONG>{open.xLeft, open.yBottom, open.xRight, open.yTop}),
              (std::vector<LONG>{x(32), y(8), x(32) + x(64), y(8) + y(16)}));
    EXPECT_EQ((std::vector<LONG>{files.xLeft, files.yBottom, files.xRight, files.yTop}),
              (std::vector<LONG>{x(134), y(32), x(134) + x(92), y(32) + y(64)}));
}

// No steps are given: the callback dismisses the dialog while it is being initialised, and its
// result, 9, must still come back from run.
TEST_F(Scenario, DismissedDuringInitDialogIsNeverShown)
{
    TraceRecorder trace;
    HWND dialog = 0;
    EXPECT_EQ(run({},
                  [&](HWND dlg) {
                      dialog = dlg;
                      WinDismissDlg(dlg, 9);
                  }),
              9);
    bool shown = false;
    // Looks for a show call on this very handle, since showing some other window would be no
    // failure.
    for (const auto& e : trace.entries())
        shown = shown || (std::string(e.call) == "WinShowWindow" && e.args[0] == dialog && e.args[1] == TRUE);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
    EXPECT_EQ(focus(), owner_client);
}

// The template names no focus item: the candidate that WM_INITDLG carries is the first tab stop.
TEST_F(Scenario, InitDialogGetsTheFocusCandidate)
{
    // Both handles exist only while the dialog runs, so the step records them and the WM_INITDLG
    // message is compared afterwards.
    HWND dialog = 0, entry = 0;
    run({[&](HWND dlg) {
        dialog = dlg;
        entry = item(dlg, kFileName);
        WinDismissDlg(dlg, 0);
    }});
    EXPECT_TRUE(sequence_matches(only(WM_INITDLG), {{dialog, WM_INITDLG, MPFROMHWND(entry)}}));
}

// Every move takes two steps, one to press the key and one to read the focus, because the dialog's
// loop handles the key only between steps.
TEST_F(Scenario, TabAndShiftTabGoRoundTheTabStopsInTemplateOrder)
{
    // From the entry field five Tabs visit the other four stops and wrap back to it. The five
    // backward moves then retrace the ring, mixing VK_BACKTAB with Shift+Tab, which must act
    // alike.
    struct Move {
        USHORT vk, flags, expected_focus;
    } moves[] = {
        {VK_TAB, 0, kDirList},      {VK_TAB, 0, kFileList},     {VK_TAB, 0, DID_OK},
        {VK_TAB, 0, DID_CANCEL},    {VK_TAB, 0, kFileName},     {VK_BACKTAB, 0, DID_CANCEL},
        {VK_TAB, KC_SHIFT, DID_OK}, {VK_BACKTAB, 0, kFileList}, {VK_TAB, KC_SHIFT, kDirList},
        {VK_BACKTAB, 0, kFileName},
    };
    std::vector<Step> steps;
    std::vector<USHORT> seen;
    for (const auto& m : moves) {
        // Copies the move into the step, which runs later, when this loop is over; seen is taken
        // by reference because it gathers the results.
        steps.push_back([=](HWND) { press(m.vk, m.flags); });
        steps.push_back([&](HWND) { seen.push_back(focus_id()); });
    }
    // The moves leave the dialog open, so a dismissal has to come last for run to return.
    steps.push_back(Dismiss(0));
    run(steps);
    std::vector<USHORT> expected;
    for (const auto& m : moves) expected.push_back(m.expected_focus);
    EXPECT_EQ(seen, expected);
}

// The first EN_SETFOCUS comes from the initial focus, before any key. The three Tabs go to the
// directory list, the file list and the Open button; the control losing the focus reports before
// the one gaining it, and the button adds no note. The lists are compared whole, so an extra note
// fails too.
TEST_F(Scenario, FocusChangesNotifyTheDialog)
{
    run({Press(VK_TAB), Press(VK_TAB), Press(VK_TAB), Dismiss(0)});
    std::vector<Note> expected = {
        {WM_CONTROL, kFileName, EN_SETFOCUS}, {WM_CONTROL, kFileName, EN_KILLFOCUS},
        {WM_CONTROL, kDirList, LN_SETFOCUS},  {WM_CONTROL, kDirList, LN_KILLFOCUS},
        {WM_CONTROL, kFileList, LN_SETFOCUS}, {WM_CONTROL, kFileList, LN_KILLFOCUS},
    };
    EXPECT_EQ(notes(), expected);
}

// Down leaves the entry field where it is. Tab reaches the directory list; Right goes to the file
// list, Right again wraps to the directory list, and Left wraps back to the file list. Right on
// the Open button stays there and does not go on to Cancel.
TEST_F(Scenario, ArrowsMoveWithinAGroupOnly)
{
    std::vector<USHORT> seen;
    auto look = [&](HWND) { seen.push_back(focus_id()); };
    run({Press(VK_DOWN), look,  // the entry field is alone in its group
         Press(VK_TAB), Press(VK_RIGHT), look, Press(VK_RIGHT), look, Press(VK_LEFT), look, Focus(DID_OK),
         Press(VK_RIGHT), look, Dismiss(0)});
    EXPECT_EQ(seen, (std::vector<USHORT>{kFileName, kFileList, kDirList, kFileList, DID_OK}));
}

// One way to end the dialog: the steps that do it, the result WinDlgBox must give and the
// WM_COMMAND that must come last.
struct Ending {
    const char* name;
    std::vector<Step> steps;
    USHORT result;
    Note command;
};

// gtest finds this through the argument's namespace, so it has to stay beside Ending. A failure
// then prints the case's name in place of the raw bytes of the struct.
void PrintTo(const Ending& c, std::ostream* os)
{
    *os << c.name;
}

class DialogEnding : public DialogTest, public testing::WithParamInterface<Ending> {};

// The steps contain no Dismiss, so the dialog can end only through the command under test.
TEST_P(DialogEnding, GivesTheCommandAndTheResult)
{
    EXPECT_EQ(run(GetParam().steps), GetParam().result);
    // Being fatal, this keeps back() from being reached when no command came.
    ASSERT_FALSE(codes(WM_COMMAND, GetParam().command.id).empty());
    // The command must also be the last note: nothing may be reported after it.
    EXPECT_EQ(notes().back(), GetParam().command);
}

// Keys and clicks that push a button carry CMDSRC_PUSHBUTTON, while Esc and WM_CLOSE give
// DID_CANCEL with CMDSRC_OTHER. The last case shows that the result is the command's id, even one
// like 321 that differs from both buttons. The case names become part of the gtest names, so they
// must be unique and hold letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogEnding,
    testing::Values(
        Ending{"NewlineInTheEntryFieldPushesTheDefault",
               {Press(VK_NEWLINE)},
               DID_OK,
               {WM_COMMAND, DID_OK, CMDSRC_PUSHBUTTON}},
        Ending{"EnterPushesTheDefault", {Press(VK_ENTER)}, DID_OK, {WM_COMMAND, DID_OK, CMDSRC_PUSHBUTTON}},
        Ending{"EnterPushesTheFocusedButton",
               {Focus(DID_CANCEL), Press(VK_NEWLINE)},
               DID_CANCEL,
               {WM_COMMAND, DID_CANCEL, CMDSRC_PUSHBUTTON}},
        Ending{"EscCancels", {Press(VK_ESC)}, DID_CANCEL, {WM_COMMAND, DID_CANCEL, CMDSRC_OTHER}},
        Ending{"EscCancelsFromAList",
               {Focus(kFileList), Press(VK_ESC)},
               DID_CANCEL,
               {WM_COMMAND, DID_CANCEL, CMDSRC_OTHER}},
        Ending{"SpaceReleasePushesTheFocusedButton",
               {Focus(DID_CANCEL), Press(VK_SPACE), Press(VK_SPACE, KC_KEYUP)},
               DID_CANCEL,
               {WM_COMMAND, DID_CANCEL, CMDSRC_PUSHBUTTON}},
        Ending{"ClickOnOpen",
               {[](HWND dlg) { click(item(dlg, DID_OK), 10, 10); }},
               DID_OK,
               {WM_COMMAND, DID_OK, CMDSRC_PUSHBUTTON}},
        Ending{"CloseCancels",
               {[](HWND dlg) { WinPostMsg(dlg, WM_CLOSE, MPVOID, MPVOID); }},
               DID_CANCEL,
               {WM_COMMAND, DID_CANCEL, CMDSRC_OTHER}},
        Ending{
            "AnyCommandLeftToDefaultEndsWithItsId",
            {[](HWND dlg) { WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(321), MPFROM2SHORT(CMDSRC_OTHER, 0)); }},
            321,
            {WM_COMMAND, 321, CMDSRC_OTHER}}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

// The messages are posted, not sent, so they pass through the dialog's loop in order after the
// step returns, and the second step sees their outcome.
TEST_F(Scenario, ReleaseOutsideTheButtonGivesNoCommand)
{
    run({[](HWND dlg) {
             HWND open = item(dlg, DID_OK);
             WinPostMsg(open, WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), MPVOID);
             // The button is 64 dialog units wide, 128 pels with an 8-pel font, so x = 500 is well
             // outside it. The release must come there too, as it decides whether the button was
             // pushed.
             WinPostMsg(open, WM_MOUSEMOVE, MPFROM2SHORT(500, 5), MPVOID);
             WinPostMsg(open, WM_BUTTON1UP, MPFROM2SHORT(500, 5), MPVOID);
         },
         [](HWND dlg) {
             EXPECT_EQ(focus(), item(dlg, DID_OK));  // the press took the focus
             WinDismissDlg(dlg, 0);
         }});
    EXPECT_TRUE(codes(WM_COMMAND, DID_OK).empty());
}

// The inner WinDlgBox runs its own loop inside the outer dialog's first step, so that step
// finishes only when the inner dialog has ended.
TEST_F(Scenario, NestedDialogsEndOneAtATime)
{
    USHORT inner = 0;
    HWND outer_dialog = 0;
    std::vector<Step> outer = {[&](HWND dlg) {
                                   outer_dialog = dlg;
                                   // The inner dialog ends itself from its first step.
                                   inner = WinDlgBox(
                                       HWND_DESKTOP, dlg,
                                       [](HWND h, USHORT m, MPARAM a, MPARAM b) -> MRESULT {
                                           // Posted during initialisation, the command waits for
                                           // the inner loop. WinDefDlgProc then ends the inner
                                           // dialog with the command's id, 7.
                                           if (m == WM_INITDLG)
                                               WinPostMsg(h, WM_COMMAND, MPFROMSHORT(7), MPVOID);
                                           return WinDefDlgProc(h, m, a, b);
                                       },
                                       0, kOpenLikeDialog, nullptr);
                               },
                               [&](HWND dlg) {
                                   // Ending the inner dialog must leave its owner, the outer one,
                                   // shown and enabled, still able to end with a result of its
                                   // own.
                                   EXPECT_TRUE(WinIsWindowVisible(dlg));
                                   EXPECT_TRUE(WinIsWindowEnabled(dlg));
                                   WinDismissDlg(dlg, 5);
                               }};
    EXPECT_EQ(run(outer), 5);
    EXPECT_EQ(inner, 7);
}

// WM_QUIT ends the modal loop with DID_ERROR, the dialog is destroyed and the owner enabled. The
// message must still be in the queue afterwards, or the program's main loop would never learn that
// it should stop.
TEST_F(Scenario, QuitEndsTheDialogAndTheLoopOutside)
{
    HWND dialog = 0;
    USHORT result = run({[&](HWND dlg) {
        dialog = dlg;
        WinPostMsg(0, WM_QUIT, MPVOID, MPVOID);
    }});
    EXPECT_EQ(result, DID_ERROR);
    EXPECT_FALSE(WinIsWindow(0, dialog));
    EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
    QMSG qmsg;
    // PM_REMOVE takes the message out again, so it cannot end a loop that runs later on this
    // queue.
    ASSERT_TRUE(WinPeekMsg(0, &qmsg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(qmsg.msg, WM_QUIT);
}

// Gives the focus to the dialog window itself, not to an item. By the next step it must have gone
// on to the file list, which held it before, and not to the first tab stop.
TEST_F(Scenario, TheDialogGivesItsFocusBackToTheLastControl)
{
    run({Focus(kFileList), [](HWND dlg) { WinSetFocus(HWND_DESKTOP, dlg); },
         [](HWND dlg) {
             EXPECT_EQ(focus_id(), kFileList);
             WinDismissDlg(dlg, 0);
         }});
}

// The dialog's parent here is the client window of the very frame that is disabled while it runs.
// Esc must reach it all the same, or run would not return.
TEST_F(Scenario, ADialogInsideItsOwnersWindowStillTakesInput)
{
    EXPECT_EQ(run({Press(VK_ESC)}, {}, {.parent = owner_client}), DID_CANCEL);
    EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
}

// Each call must fail with DID_ERROR and leave the owner enabled, since no dialog would be there
// to enable it again.
TEST_F(Scenario, MalformedOrMissingTemplatesShowNothing)
{
    auto bytes = build_template(open_like_items(), FCF_DLGBORDER);
    // Damages one field of an otherwise good template, so the refusal can only come from checking
    // that offset.
    put_u16(bytes, item_field(3, 10), 0x7000);  // a text offset past the end
    // The resource entry holds just a pointer and a length, so static storage keeps the bytes
    // alive after the test returns.
    static std::vector<uint8_t> broken;
    broken = bytes;
    ResourceEntry entry{RT_DIALOG, 101, broken.data(), broken.size()};
    add_resources(std::span(&entry, 1));

    TraceRecorder trace;
    // Three failures in turn: the damaged template, an id that no resource has, and a good id
    // asked of module 5.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner_client, WinDefDlgProc, 0, 101, nullptr), DID_ERROR);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner_client, WinDefDlgProc, 0, 999, nullptr), DID_ERROR);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner_client, WinDefDlgProc, 5, kOpenLikeDialog, nullptr), DID_ERROR);
    // A bad template must be refused before the first window is created, not cleaned up halfway.
    // The call with a bad parent comes after this check and is not held to it.
    for (const auto& call : trace.calls()) EXPECT_NE(call, "WinCreateWindow");
    EXPECT_EQ(WinDlgBox(0xdead, owner_client, WinDefDlgProc, 0, kOpenLikeDialog, nullptr),
              DID_ERROR);  // no parent
    EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
}

// Odd sizes and a dead owner handle must not stop the dialog: it is moved onto the desktop, runs
// and ends with DID_OK.
TEST_F(Scenario, FarOutPositionsAndAnOwnerThatIsGone)
{
    auto items = open_like_items();
    items[0].x = 30000;  // beyond the desktop: brought back onto it
    items[0].y = -30000;
    // With an 8-pel font 32000 units are 64000 pels, above the 32767 that a signed 16-bit value
    // holds.
    items[1].cx = 32000;  // wider than 16-bit pels can say
    static std::vector<uint8_t> far_out;
    far_out = build_template(items, FCF_DLGBORDER);
    ResourceEntry entry{RT_DIALOG, 102, far_out.data(), far_out.size()};
    add_resources(std::span(&entry, 1));
    USHORT result = WinDlgBox(
        HWND_DESKTOP, 0xdead,
        [](HWND h, USHORT m, MPARAM a, MPARAM b) -> MRESULT {
            // Posts the command that ends the dialog; no steps drive this one, so without it the
            // call would not return.
            if (m == WM_INITDLG) WinPostMsg(h, WM_COMMAND, MPFROMSHORT(DID_OK), MPVOID);
            RECTL r;
            // The place is checked on WM_COMMAND, which is handled after initialisation is over.
            // Here the left, bottom and right edges must lie on the desktop.
            if (m == WM_COMMAND && WinQueryWindowRect(h, &r)) {
                RECTL on = lx::win::window_rect_in_parent(h);
                SIZEL desk = lx::win::desktop_size();
                EXPECT_GE(on.xLeft, 0);
                EXPECT_GE(on.yBottom, 0);
                EXPECT_LE(on.xRight, desk.cx);
            }
            return WinDefDlgProc(h, m, a, b);
        },
        0, 102, nullptr);
    EXPECT_EQ(result, DID_OK);
}

TEST_F(Scenario, DialogItemCallsRefuseBadHandlesAndIds)
{
    run({[](HWND dlg) {
        // Filled beforehand, so the empty string below proves that a failed query writes a
        // terminator and does not merely leave the buffer alone.
        char buffer[8] = "xxxxxxx";
        EXPECT_EQ(WinQueryDlgItemText(dlg, 999, 8, buffer), 0);
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(WinQueryDlgItemText(0xdead, kFileName, 8, buffer), 0);
        EXPECT_EQ(WinQueryDlgItemText(dlg, kFileName, 0, buffer), 0);
        EXPECT_EQ(WinQueryDlgItemText(dlg, kFileName, 8, nullptr), 0);
        EXPECT_FALSE(WinSetDlgItemText(dlg, 999, "x"));
        EXPECT_FALSE(WinSetDlgItemText(0xdead, kCurDir, "x"));
        EXPECT_FALSE(WinSetDlgItemText(dlg, kCurDir, nullptr));
        EXPECT_EQ(WinSendDlgItemMsg(dlg, 999, LM_QUERYITEMCOUNT, MPVOID, MPVOID), MRFROMSHORT(0));
        EXPECT_FALSE(WinDismissDlg(0xdead, 1));
        // No result is checked: these calls pass if they return at all with a handle that names no
        // window.
        for (USHORT msg : {WM_COMMAND, WM_CHAR, WM_SETFOCUS, WM_PAINT, WM_CLOSE, WM_INITDLG})
            WinDefDlgProc(0xdead, msg, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_TAB));
        // An entry field is a real window but not a dialog, so dismissing it must fail and leave
        // the dialog running for the proper dismissal below.
        EXPECT_FALSE(WinDismissDlg(item(dlg, kFileName), 1));
        WinDismissDlg(dlg, 3);
    }});
}

// The first text is set one step earlier, so the dialog's loop runs before the second text is set
// and its repaint looked for.
TEST_F(Scenario, SettingAStaticTextRepaintsIt)
{
    run({[](HWND dlg) { WinSetDlgItemText(dlg, kCurDir, "C:\\PICS"); },
         [](HWND dlg) {
             EXPECT_EQ(item_text(dlg, kCurDir), "C:\\PICS");
             TraceRecorder trace;
             WinSetDlgItemText(dlg, kCurDir, "D:\\");
             QMSG qmsg;
             bool painted = false;
             // The filter names the static itself, so paints pending for other windows do not
             // count, and dispatching each one lets the loop come to an end.
             while (WinPeekMsg(0, &qmsg, item(dlg, kCurDir), WM_PAINT, WM_PAINT, PM_REMOVE)) {
                 WinDispatchMsg(0, &qmsg);
                 painted = true;
             }
             EXPECT_TRUE(painted);
             WinDismissDlg(dlg, 0);
         }});
}

}  // namespace
}  // namespace lx::test
