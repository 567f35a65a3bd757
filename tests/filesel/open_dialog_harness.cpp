/*
 * Runs the Open dialog modally and works it with scripted input, one step at a time from inside
 * its own message loop. run() stores the steps and opens the dialog with RecordingProc, which
 * notes list and command messages and hands them on to OPENDLGPROC. After WM_INITDLG it posts
 * itself a step message; handling that runs one step and posts the next, until the dialog closes
 * or the steps run out. The procedure finds its test through the static current_, so SetUp must
 * come before run().
 */
#include "tests/filesel/open_dialog_harness.h"

#include "filesel/opendlg.h"
#include "platform/dos/testing.h"
#include "platform/host/font.h"
#include "platform/win/internal.h"
#include "shell/lantorix.h"

namespace lx::test {

namespace {

constexpr USHORT kStepMessage = 0x1000;
constexpr USHORT kTimeoutTimer = 77;

MRESULT OwnerProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND FocusWindow()
{
    return WinQueryFocus(HWND_DESKTOP, FALSE);
}

// The clicks are posted, so they take effect only after the calling step has returned to the
// message loop. A double click arrives as a full single click followed by WM_BUTTON1DBLCLK and its
// release.
void PostClick(HWND hwnd, POINTL at, bool twice)
{
    MPARAM pos = MPFROM2SHORT(at.x, at.y);
    WinPostMsg(hwnd, WM_BUTTON1DOWN, pos, MPVOID);
    WinPostMsg(hwnd, WM_BUTTON1UP, pos, MPVOID);
    if (twice) {
        WinPostMsg(hwnd, WM_BUTTON1DBLCLK, pos, MPVOID);
        WinPostMsg(hwnd, WM_BUTTON1UP, pos, MPVOID);
    }
}

// Scrolls the item into view and gives the centre of its row, in the list's coordinates.
POINTL ItemCentre(HWND dlg, USHORT list, std::string_view text)
{
    std::vector<std::string> items = ListItems(dlg, list);
    LONG index = 0;
    while (index < static_cast<LONG>(items.size()) && items[index] != text) index++;
    EXPECT_LT(index, static_cast<LONG>(items.size())) << "no item " << text;
    WinSendDlgItemMsg(dlg, list, LM_SETTOPINDEX, MPFROMSHORT(index), MPVOID);
    // The list may not put the asked item on top, for example near its end, so the real top index
    // is read back.
    LONG top = LONGFROMMR(WinSendDlgItemMsg(dlg, list, LM_QUERYTOPINDEX, MPVOID, MPVOID));
    RECTL r;
    WinQueryWindowRect(WinWindowFromID(dlg, list), &r);
    LONG height = host::Font::system().metrics().height + 2;
    // y grows upwards, so rows count down from the top edge: with yTop 100, height 16, index 5 and
    // top 3 the click is at 100 - 1 - 32 - 8 = 59.
    return POINTL{(r.xRight - r.xLeft) / 3, r.yTop - 1 - (index - top) * height - height / 2};
}

}  // namespace

OpenDialogTest* OpenDialogTest::current_ = nullptr;

std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << (n.msg == WM_CONTROL ? "WM_CONTROL(" : "WM_COMMAND(") << n.id << ", " << n.code << ")";
}

void OpenDialogTest::SetUp()
{
    // Made once per process and shared by the tests; the owner window is new for each one.
    static HAB hab = [] {
        HAB h = WinInitialize(0);
        WinCreateMsgQueue(h, 0);
        WinRegisterClass(h, "OpenDialogTestOwner", OwnerProc, CS_SIZEREDRAW, 0);
        return h;
    }();
    ASSERT_NE(hab, 0u);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    owner_frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "OpenDialogTestOwner", "Owner", 0, 0,
                                     0, &owner_client);
    ASSERT_NE(owner_frame, 0u);
    WinSetFocus(HWND_DESKTOP, owner_client);
    current_ = this;
}

void OpenDialogTest::TearDown()
{
    if (owner_frame) WinDestroyWindow(owner_frame);
    current_ = nullptr;
    QMSG qmsg;
    // The queue outlives the test, so messages left in it are dropped before the next one starts.
    while (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_REMOVE)) {
    }
}

void OpenDialogTest::start_in(std::string_view drives, std::string_view cwd)
{
    tree.start_in(drives, cwd);
}

USHORT OpenDialogTest::run(std::vector<Step> steps)
{
    // Resetting the per-run state lets one test call run() more than once.
    steps_ = std::move(steps);
    next_step_ = 0;
    deferrals_ = 0;
    notes.clear();
    return WinDlgBox(HWND_DESKTOP, owner_client, RecordingProc, 0, IDD_OPEN, nullptr);
}

MRESULT OpenDialogTest::RecordingProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    OpenDialogTest* t = current_;
    switch (msg) {
        case kStepMessage: {
            if (!t) return 0;
            // What the last step caused may post more (a button's or the Esc key's WM_COMMAND): the
            // next step waits until the queue holds nothing else.
            QMSG qmsg;
            // Reposting puts the step behind the waiting messages. Only a non-empty queue adds to
            // the count, and after 50 deferrals the step runs anyway, so a steady stream of
            // messages can't hold it back.
            if (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_NOREMOVE) && t->deferrals_++ < 50) {
                WinPostMsg(hwnd, kStepMessage, MPVOID, MPVOID);
                return 0;
            }
            t->deferrals_ = 0;
            if (t->next_step_ < t->steps_.size()) {
                t->steps_[t->next_step_++](hwnd);
                // Posted after the step, so it queues behind the input that the step posted.
                WinPostMsg(hwnd, kStepMessage, MPVOID, MPVOID);
            } else {
                WinDismissDlg(hwnd, kUnfinished);
            }
            return 0;
        }
        case WM_TIMER:
            // Ends a dialog whose steps have stalled; ticks of other timers go on to OPENDLGPROC.
            if (SHORT1FROMMP(mp1) == kTimeoutTimer) {
                WinDismissDlg(hwnd, kTimedOut);
                return 0;
            }
            break;
        case WM_CONTROL: {
            USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
            if (t && (id == IDC_DIRLIST || id == IDC_FILELIST) && (code == LN_SELECT || code == LN_ENTER))
                t->notes.push_back(Control(id, code));
            break;
        }
        case WM_COMMAND:
            if (t) t->notes.push_back(Command(SHORT1FROMMP(mp1)));
            break;
    }
    MRESULT result = OPENDLGPROC(hwnd, msg, mp1, mp2);
    // OPENDLGPROC has handled the message by now, so the first step meets the dialog as it was set
    // up.
    if (msg == WM_INITDLG) {
        WinPostMsg(hwnd, kStepMessage, MPVOID, MPVOID);
        lx::win::start_timer(hwnd, kTimeoutTimer, 10000);
    }
    return result;
}

Step TypeText(std::string_view text)
{
    return [s = std::string(text)](HWND) {
        // The unsigned cast keeps a character such as 0xE9 from being sign-extended to 0xFFE9
        // where char is signed.
        for (char c : s)
            WinPostMsg(FocusWindow(), WM_CHAR, MPFROM2SHORT(KC_CHAR, 1), MPFROM2SHORT((unsigned char)c, 0));
    };
}

Step Press(USHORT vk)
{
    return [vk](HWND) {
        WinPostMsg(FocusWindow(), WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, vk));
    };
}

Step Focus(USHORT id)
{
    return [id](HWND dlg) { WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, id)); };
}

Step ClickItem(USHORT list, std::string_view text)
{
    return [list, s = std::string(text)](HWND dlg) {
        PostClick(WinWindowFromID(dlg, list), ItemCentre(dlg, list, s), false);
    };
}

Step DoubleClickItem(USHORT list, std::string_view text)
{
    return [list, s = std::string(text)](HWND dlg) {
        PostClick(WinWindowFromID(dlg, list), ItemCentre(dlg, list, s), true);
    };
}

Step ClickButton(USHORT id)
{
    return [id](HWND dlg) {
        HWND button = WinWindowFromID(dlg, id);
        RECTL r;
        WinQueryWindowRect(button, &r);
        PostClick(button, POINTL{(r.xRight - r.xLeft) / 2, (r.yTop - r.yBottom) / 2}, false);
    };
}

Step ExpectView(View view)
{
    return [view](HWND dlg) {
        EXPECT_EQ(ItemText(dlg, IDC_CURDIR), view.curdir);
        EXPECT_EQ(ListItems(dlg, IDC_DIRLIST), view.dirs);
        EXPECT_EQ(ListItems(dlg, IDC_FILELIST), view.files);
        EXPECT_EQ(ItemText(dlg, IDC_FILENAME), view.field);
    };
}

Step Check(std::function<void(HWND dlg)> check)
{
    return check;
}

std::vector<std::string> ListItems(HWND dlg, USHORT list)
{
    std::vector<std::string> out;
    LONG count = LONGFROMMR(WinSendDlgItemMsg(dlg, list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; i++) {
        CHAR buffer[80] = {};
        WinSendDlgItemMsg(dlg, list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buffer), MPFROMP(buffer));
        out.emplace_back(buffer);
    }
    return out;
}

std::string ItemText(HWND dlg, USHORT id)
{
    // Zeroed, so a query that writes nothing yields an empty string.
    CHAR buffer[256] = {};
    WinQueryWindowText(WinWindowFromID(dlg, id), sizeof buffer, buffer);
    return buffer;
}

}  // namespace lx::test
