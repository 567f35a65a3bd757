/*
 * Drives a modal dialog from inside its own message loop. driver_proc sits in front of the
 * dialog's procedure and keeps one step message in circulation: each time it arrives, the driver
 * waits another round, runs the next step and posts it again, or dismisses the dialog. run()
 * starts a dialog with that procedure, while drive() slips it in front of a procedure the program
 * installs. Both load the steps into the fixture, which driver_proc reaches through current_, so
 * SetUp must have succeeded first. Input helpers post their messages, so a step's input takes
 * effect after that step returns.
 */
#include "tests/support/dialog_driver.h"

#include <cstring>

#include "platform/host/font.h"
#include "platform/win/timer.h"

namespace lx::test {

namespace {

constexpr USHORT kStepMessage = 0x1000;
constexpr USHORT kTimeoutTimer = 77;
// A step waits at least this many rounds of the queue, and at most the second while posted
// messages remain.
constexpr USHORT kQueueRounds = 4;
// The cap lets the steps go on even if the dialog keeps posting to itself. Rounds 0 to 3 just
// repost; from round 4 a quiet queue lets the step run, and at round 50 it runs whatever is
// waiting.
constexpr USHORT kMostRounds = 50;

// Zero until the first SetUp, then shared by the tests that follow, so the queue and window class
// are created once.
HAB g_hab = 0;

// Whether a message other than a paint or a timer's waits in the queue.
bool posted_message_waiting()
{
    QMSG qmsg;
    // Two ranges step around WM_PAINT and WM_TIMER. The step message lies in the second range, but
    // the one being handled has already left the queue, so it does not count as waiting.
    return WinPeekMsg(g_hab, &qmsg, 0, 1, WM_PAINT - 1, PM_NOREMOVE) ||
           WinPeekMsg(g_hab, &qmsg, 0, WM_TIMER + 1, 0xffff, PM_NOREMOVE);
}

void post_click(HWND hwnd, POINTL at, bool twice)
{
    // Posted straight to the window, with no hit testing. A double click is down, up,
    // double-click, up: the double-click message takes the place of the second press.
    MPARAM pos = MPFROM2SHORT(at.x, at.y);
    WinPostMsg(hwnd, WM_BUTTON1DOWN, pos, MPVOID);
    WinPostMsg(hwnd, WM_BUTTON1UP, pos, MPVOID);
    if (twice) {
        WinPostMsg(hwnd, WM_BUTTON1DBLCLK, pos, MPVOID);
        WinPostMsg(hwnd, WM_BUTTON1UP, pos, MPVOID);
    }
}

// Scrolls the item into view and gives the centre of its row.
POINTL item_centre(HWND dlg, USHORT list, std::string_view text)
{
    std::vector<std::string> items = list_items(dlg, list);
    LONG index = 0;
    while (index < static_cast<LONG>(items.size()) && items[index] != text) index++;
    // The first exact match wins. A missing text leaves index equal to the item count; the failure
    // is recorded but execution continues.
    EXPECT_LT(index, static_cast<LONG>(items.size())) << "no item " << text;
    WinSendDlgItemMsg(dlg, list, LM_SETTOPINDEX, MPFROMSHORT(index), MPVOID);
    // The list may not scroll far enough to put the item on top, so the real top index is read
    // back. Asked for item 8 but stopped at 5, the item is in row 3.
    LONG top = LONGFROMMR(WinSendDlgItemMsg(dlg, list, LM_QUERYTOPINDEX, MPVOID, MPVOID));
    return list_row_centre(item(dlg, list), index - top);
}

}  // namespace

DialogTest* DialogTest::current_ = nullptr;

void DialogTest::SetUp()
{
    if (!g_hab) {
        g_hab = WinInitialize(0);
        WinCreateMsgQueue(g_hab, 0);
        WinRegisterClass(g_hab, "DialogTestOwner", recording_proc, CS_SIZEREDRAW, 0);
        add_test_dialog();
    }
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    owner_frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "DialogTestOwner", "Owner", 0, 0, 0,
                                     &owner_client);
    ASSERT_NE(owner_frame, 0u);
    WinSetWindowPos(owner_frame, 0, 300, 200, 640, 480, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    WinSetFocus(HWND_DESKTOP, owner_client);
    // Set last: if the assertion above fails, SetUp returns early and current_ stays null.
    current_ = this;
}

void DialogTest::TearDown()
{
    if (owner_frame) WinDestroyWindow(owner_frame);
    current_ = nullptr;
    // Leave nothing queued for the next test.
    QMSG qmsg;
    while (WinPeekMsg(g_hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
    }
}

USHORT DialogTest::run(std::vector<Step> steps, std::function<void(HWND)> init, Dialog dialog)
{
    steps_ = std::move(steps);
    next_step_ = 0;
    init_ = std::move(init);
    proc_ = dialog.proc ? dialog.proc : WinDefDlgProc;
    // Zero makes driver_proc adopt the window of the next message it gets as this run's dialog,
    // which notes() then reports on.
    dialog_ = 0;
    received().clear();
    USHORT result = WinDlgBox(dialog.parent, owner_client, driver_proc, 0, dialog.id, nullptr);
    // A step that never ran checked nothing.
    EXPECT_EQ(next_step_, steps_.size())
        << "the dialog ended (" << result << ") before step " << next_step_ + 1;
    return result;
}

USHORT DialogTest::drive(std::function<void()> start, std::vector<Step> steps, lx::TraceRecorder& trace)
{
    steps_ = std::move(steps);
    next_step_ = 0;
    init_ = nullptr;
    proc_ = nullptr;
    dialog_ = 0;
    received().clear();
    USHORT result = DID_ERROR;
    std::function<void(const lx::TraceEntry&)> outer = trace.on_call;
    trace.on_call = [&](const lx::TraceEntry& e) {
        const auto driver = reinterpret_cast<uintptr_t>(&driver_proc);
        // Taking over means subclassing again on top, which yields the program's procedure for
        // proc_. Should that inner call be traced too, it arrives while proc_ is still null, so
        // the comparison with driver_proc stops it from recursing.
        if (!proc_ && !std::strcmp(e.call, "WinSubclassWindow") && e.result && e.arg("pfnwp") != driver)
            proc_ = WinSubclassWindow(HWND(e.arg("hwnd")), driver_proc);
        if (proc_ && !std::strcmp(e.call, "WinDlgBox")) result = static_cast<USHORT>(e.result);
        if (outer) outer(e);
    };
    start();
    // The hook refers to locals of this function, so it has to be gone before the return.
    trace.on_call = outer;
    EXPECT_EQ(next_step_, steps_.size())
        << "the dialog ended (" << result << ") before step " << next_step_ + 1;
    return result;
}

std::vector<USHORT> DialogTest::codes(USHORT msg, USHORT id) const
{
    std::vector<USHORT> out;
    for (const Note& n : notes())
        if (n.msg == msg && n.id == id) out.push_back(n.code);
    return out;
}

MRESULT DialogTest::driver_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    DialogTest* t = current_;
    if (!t) return WinDefDlgProc(hwnd, msg, mp1, mp2);
    if (!t->dialog_) t->dialog_ = hwnd;
    if (msg != kStepMessage) record(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_INITDLG: {
            // The dialog's own procedure goes first, so init_ finds its initialisation done and
            // can change it. Its result is what the dialog manager gets.
            MRESULT result = t->proc_(hwnd, msg, mp1, mp2);
            if (t->init_) t->init_(hwnd);
            // An empty mp1 is round 0, so every step starts its wait afresh.
            WinPostMsg(hwnd, kStepMessage, MPVOID, MPVOID);
            lx::win::start_timer(hwnd, kTimeoutTimer, 10000);
            return result;
        }
        case kStepMessage: {
            USHORT round = SHORT1FROMMP(mp1);
            if (round < kQueueRounds || (round < kMostRounds && posted_message_waiting())) {
                WinPostMsg(hwnd, kStepMessage, MPFROMSHORT(round + 1), MPVOID);
            } else if (t->next_step_ < t->steps_.size()) {
                // Paints come only when the queue is empty, which the steps never leave it: let
                // them run here, so that every state a step looks at has been drawn too.
                QMSG paint;
                while (WinPeekMsg(g_hab, &paint, 0, WM_PAINT, WM_PAINT, PM_REMOVE))
                    WinDispatchMsg(g_hab, &paint);
                // The index moves on before the step runs, so a step that dismisses the dialog
                // still counts as run.
                t->steps_[t->next_step_++](hwnd);
                WinPostMsg(hwnd, kStepMessage, MPVOID, MPVOID);
            } else {
                WinDismissDlg(hwnd, kUnfinished);
            }
            return 0;
        }
        case WM_TIMER:
            // Timers with another id belong to the dialog and fall through to its procedure.
            if (SHORT1FROMMP(mp1) == kTimeoutTimer) {
                WinDismissDlg(hwnd, kTimedOut);
                return 0;
            }
            break;
        case WM_COMMAND:
            if (t->on_command) {
                t->on_command(hwnd, SHORT1FROMMP(mp1));
                return 0;
            }
            break;
        default:
            break;
    }
    return t->proc_(hwnd, msg, mp1, mp2);
}

void press(USHORT vk, USHORT flags)
{
    WinPostMsg(focus(), WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY | flags, 1), MPFROM2SHORT(0, vk));
}

void type(unsigned char c, USHORT flags)
{
    WinPostMsg(focus(), WM_CHAR, MPFROM2SHORT(KC_CHAR | flags, 1), MPFROM2SHORT(c, 0));
}

void type_text(std::string_view cp850)
{
    // Nothing is dispatched between these posts, so the whole text goes to the window that has the
    // focus now, even if an early key would move it.
    for (char c : cp850) type(static_cast<unsigned char>(c));
}

void set_focus(HWND dlg, USHORT id)
{
    WinSetFocus(HWND_DESKTOP, item(dlg, id));
}

void click(HWND hwnd, SHORT x, SHORT y)
{
    post_click(hwnd, POINTL{x, y}, false);
}

void double_click(HWND hwnd, SHORT x, SHORT y)
{
    post_click(hwnd, POINTL{x, y}, true);
}

void wheel(HWND hwnd, bool down)
{
    WinPostMsg(hwnd, WM_VSCROLL, MPVOID, MPFROM2SHORT(0, down ? SB_LINEDOWN : SB_LINEUP));
}

void click_item(HWND dlg, USHORT list, std::string_view text)
{
    // Scrolling is sent and happens at once, while the click is posted, so the row is already in
    // place when the click arrives.
    post_click(item(dlg, list), item_centre(dlg, list, text), false);
}

void double_click_item(HWND dlg, USHORT list, std::string_view text)
{
    post_click(item(dlg, list), item_centre(dlg, list, text), true);
}

void click_button(HWND dlg, USHORT id)
{
    RECTL r;
    WinQueryWindowRect(item(dlg, id), &r);
    post_click(item(dlg, id), POINTL{(r.xRight - r.xLeft) / 2, (r.yTop - r.yBottom) / 2}, false);
}

Step Press(USHORT vk, USHORT flags)
{
    return [=](HWND) { press(vk, flags); };
}

Step TypeText(std::string_view cp850)
{
    // The step runs long after this call, so it keeps its own copy of the text the view points to.
    return [s = std::string(cp850)](HWND) { type_text(s); };
}

Step Focus(USHORT id)
{
    return [=](HWND dlg) { set_focus(dlg, id); };
}

Step ClickItem(USHORT list, std::string_view text)
{
    return [=, s = std::string(text)](HWND dlg) { click_item(dlg, list, s); };
}

Step DoubleClickItem(USHORT list, std::string_view text)
{
    return [=, s = std::string(text)](HWND dlg) { double_click_item(dlg, list, s); };
}

Step ClickButton(USHORT id)
{
    return [=](HWND dlg) { click_button(dlg, id); };
}

Step Dismiss(USHORT result)
{
    return [=](HWND dlg) { WinDismissDlg(dlg, result); };
}

Step Check(std::function<void(HWND dlg)> check)
{
    return check;
}

HWND focus()
{
    return WinQueryFocus(HWND_DESKTOP, FALSE);
}

USHORT focus_id()
{
    return WinQueryWindowUShort(focus(), QWS_ID);
}

HWND item(HWND dlg, USHORT id)
{
    return WinWindowFromID(dlg, id);
}

std::string item_text(HWND dlg, USHORT id, SHORT length)
{
    // The result is built from the returned count, not the terminator, so a count that is too
    // large shows up as stray characters in the text.
    std::vector<CHAR> buffer(static_cast<size_t>(length) + 1, '#');
    USHORT n = WinQueryDlgItemText(dlg, id, length, buffer.data());
    return std::string(buffer.data(), n);
}

std::string window_text(HWND hwnd)
{
    CHAR buffer[256] = {};
    WinQueryWindowText(hwnd, sizeof buffer, buffer);
    return buffer;
}

std::vector<std::string> list_items(HWND parent, USHORT list)
{
    std::vector<std::string> out;
    LONG count = LONGFROMMR(WinSendDlgItemMsg(parent, list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; i++) {
        // Room for 79 characters and the terminator; item_centre compares against these texts.
        CHAR buffer[80] = {};
        WinSendDlgItemMsg(parent, list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buffer), MPFROMP(buffer));
        out.emplace_back(buffer);
    }
    return out;
}

POINTL list_row_centre(HWND list, LONG row)
{
    RECTL r;
    WinQueryWindowRect(list, &r);
    LONG height = host::Font::system().metrics().height + 2;
    // Window y grows upwards, so rows are counted down from the top edge. With a font height of 14
    // the pitch is 16: for a top of 100, row 2 gives 100 - 1 - 32 - 8 = 59. The pitch must match
    // the list's own row height, or clicks land on another row.
    return POINTL{(r.xRight - r.xLeft) / 3, r.yTop - 1 - row * height - height / 2};
}

}  // namespace lx::test
