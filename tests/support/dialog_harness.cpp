/*
 * Drives a modal test dialog from inside its own procedure and notes the WM_CONTROL and WM_COMMAND
 * messages it gets. SetUp makes the owner window and publishes the test object in current; run()
 * stores the steps and enters WinDlgBox; dialog_proc then finds the object through current and
 * works through the steps on a message it posts again and again. Input helpers post to the same
 * queue, so what they cause is seen by a later step. The owner's procedure counts the input and
 * paints that reach it while this goes on.
 */
#include "tests/support/dialog_harness.h"

#include <vector>

#include "platform/host/font.h"
#include "platform/resources.h"
#include "platform/win/internal.h"
#include "tests/support/template_builder.h"

// The font configuration that fontconfig keeps until the process ends is no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this hook up by its plain name, hence the C linkage. The pattern drops
    // leaks whose stack passes through the named library and leaves the others reported.
    return "leak:libfontconfig.so\n";
}

namespace lx::test {

namespace {

constexpr USHORT kTimeoutTimer = 77;
constexpr USHORT kQueueRounds = 4;

HAB g_hab = 0;

// Counts and then passes the message on, so the owner behaves like an ordinary window. WM_CHAR
// counts for a key's release as well as its press. SetUp and run() do not reset the counters, so a
// test has to compare with an earlier value or clear them itself.
MRESULT owner_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_BUTTON1DOWN || msg == WM_CHAR) ++DialogHarness::owner_inputs;
    if (msg == WM_PAINT) ++DialogHarness::owner_paints;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void add_test_dialog()
{
    // Static because the entry points into these bytes, and the dialog is loaded from them long
    // after this function has returned.
    static const std::vector<uint8_t> bytes = build_template(open_like_items(), FCF_DLGBORDER);
    ResourceEntry entry{RT_DIALOG, kOpenLikeDialog, bytes.data(), bytes.size()};
    add_resources(std::span(&entry, 1));
}

}  // namespace

DialogHarness* DialogHarness::current = nullptr;
int DialogHarness::owner_inputs = 0;
int DialogHarness::owner_paints = 0;

// Lets a failed comparison of notes print readably: a WM_CONTROL from item 12 with code 1 appears
// as WM_CONTROL(12, 1).
std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << (n.msg == WM_CONTROL   ? "WM_CONTROL("
                  : n.msg == WM_COMMAND ? "WM_COMMAND("
                                        : "msg(")
              << n.id << ", " << n.code << ")";
}

void DialogHarness::SetUp()
{
    // Only the first test in the process does this; the queue, class and template then stay for
    // the others.
    if (!g_hab) {
        g_hab = WinInitialize(0);
        WinCreateMsgQueue(g_hab, 0);
        WinRegisterClass(g_hab, "DialogTestOwner", owner_proc, CS_SIZEREDRAW, 0);
        add_test_dialog();
    }
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    owner_frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "DialogTestOwner", "Owner", 0, 0, 0,
                                     &owner_client);
    // A failure returns from SetUp here, before current is set, and TearDown still runs; that is
    // why it tests owner_frame.
    ASSERT_NE(owner_frame, 0u);
    WinSetWindowPos(owner_frame, 0, 300, 200, 640, 480, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    WinSetFocus(HWND_DESKTOP, owner_client);
    current = this;
}

void DialogHarness::TearDown()
{
    // The owner goes before the queue is emptied, so that messages its destruction leaves behind
    // are removed too.
    if (owner_frame) WinDestroyWindow(owner_frame);
    current = nullptr;
    // Leave nothing queued for the next test.
    QMSG qmsg;
    while (WinPeekMsg(g_hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
    }
}

// Returns the dialog's result without judging it: kUnfinished means that every step ran and none
// ended the dialog. A dialog that ends early shows only in another result, so the caller has to
// compare it. The notes are cleared at the start and remain readable afterwards.
USHORT DialogHarness::run(std::vector<Step> steps, std::function<void(HWND)> init, USHORT dialog, HWND parent)
{
    steps_ = std::move(steps);
    next_step_ = 0;
    init_ = std::move(init);
    notes.clear();
    return WinDlgBox(parent, owner_client, dialog_proc, 0, dialog, nullptr);
}

std::vector<USHORT> DialogHarness::codes(USHORT msg, USHORT id) const
{
    std::vector<USHORT> out;
    for (const Note& n : notes)
        if (n.msg == msg && n.id == id) out.push_back(n.code);
    return out;
}

MRESULT DialogHarness::dialog_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    DialogHarness* h = current;
    switch (msg) {
        case WM_INITDLG:
            // Runs before the first step message is posted, so the steps find the dialog as init_
            // left it.
            if (h && h->init_) h->init_(hwnd);
            WinPostMsg(hwnd, kStepMessage, MPVOID, MPVOID);
            lx::win::start_timer(hwnd, kTimeoutTimer, 10000);
            // FALSE says that the focus was not set here, which leaves the dialog manager to place
            // it.
            return MRFROMSHORT(FALSE);
        case kStepMessage:
            if (!h) return 0;
            // Each step waits a few rounds of the queue, so that what the messages of the step before
            // posted in turn (a button's WM_COMMAND after a key) has been dispatched too.
            if (SHORT1FROMMP(mp1) < kQueueRounds) {
                // The count in mp1 goes from 0 to 4, and the step runs at 4. A chain of messages
                // that post one another more than a few deep may still be under way then.
                WinPostMsg(hwnd, kStepMessage, MPFROMSHORT(SHORT1FROMMP(mp1) + 1), MPVOID);
            } else if (h->next_step_ < h->steps_.size()) {
                // Paints come only when the queue is empty, which the steps never leave it: let
                // them run here, so that every state a step looks at has been drawn too.
                QMSG paint;
                while (WinPeekMsg(g_hab, &paint, 0, WM_PAINT, WM_PAINT, PM_REMOVE))
                    WinDispatchMsg(g_hab, &paint);
                // The index is advanced before the call, so the same step cannot start again if it
                // dispatches messages itself.
                h->steps_[h->next_step_++](hwnd);
                WinPostMsg(hwnd, kStepMessage, MPVOID, MPVOID);
            } else {
                // Comes a full set of rounds after the last step, which leaves its input time to
                // dismiss the dialog first.
                WinDismissDlg(hwnd, kUnfinished);
            }
            return 0;
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == kTimeoutTimer) {
                WinDismissDlg(hwnd, kTimedOut);
                return 0;
            }
            break;
        case WM_CONTROL:
            // mp1 carries the control's id in its low half and the notification in its high half.
            if (h) h->notes.push_back({WM_CONTROL, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
            break;
        case WM_COMMAND:
            // Noted before on_command is consulted, so the command is on record whichever way it
            // goes. Here the id is in mp1 and the source in mp2.
            if (h) h->notes.push_back({WM_COMMAND, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2)});
            if (h && h->on_command) {
                h->on_command(hwnd, SHORT1FROMMP(mp1));
                return 0;
            }
            break;
        default:
            break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HWND focus()
{
    return WinQueryFocus(HWND_DESKTOP, FALSE);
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
    for (char c : cp850) type(static_cast<unsigned char>(c));
}

void click(HWND hwnd, SHORT x, SHORT y)
{
    WinPostMsg(hwnd, WM_BUTTON1DOWN, MPFROM2SHORT(x, y), MPVOID);
    WinPostMsg(hwnd, WM_BUTTON1UP, MPFROM2SHORT(x, y), MPVOID);
}

void double_click(HWND hwnd, SHORT x, SHORT y)
{
    click(hwnd, x, y);
    // Follows a complete single click, since a window sees the first press of a double click as an
    // ordinary one.
    WinPostMsg(hwnd, WM_BUTTON1DBLCLK, MPFROM2SHORT(x, y), MPVOID);
    WinPostMsg(hwnd, WM_BUTTON1UP, MPFROM2SHORT(x, y), MPVOID);
}

void wheel(HWND hwnd, bool down)
{
    WinPostMsg(hwnd, WM_VSCROLL, MPVOID, MPFROM2SHORT(0, down ? SB_LINEDOWN : SB_LINEUP));
}

HWND item(HWND dlg, USHORT id)
{
    return WinWindowFromID(dlg, id);
}

USHORT focus_id()
{
    return WinQueryWindowUShort(focus(), QWS_ID);
}

std::string item_text(HWND dlg, USHORT id, SHORT length)
{
    std::vector<CHAR> buffer(static_cast<size_t>(length) + 1, '#');
    USHORT n = WinQueryDlgItemText(dlg, id, length, buffer.data());
    return std::string(buffer.data(), n);
}

POINTL list_row_centre(HWND list, LONG row)
{
    RECTL r;
    WinQueryWindowRect(list, &r);
    LONG height = host::Font::system().metrics().height + 2;
    // Counted down from the top edge: for yTop 100 and rows of 20, row 1 gives 100 - 1 - 20 - 10 =
    // 69.
    return POINTL{(r.xRight - r.xLeft) / 3, r.yTop - 1 - row * height - height / 2};
}

}  // namespace lx::test
