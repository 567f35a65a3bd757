// Message sequences of the window core: creation, sizing, painting, closing, destruction, focus,
// keyboard and mouse input, timers and nested loops.
#include <algorithm>

#include "common/lantorix.h"
#include "platform/gpi/window_ps.h"
#include "platform/host/font.h"
#include "platform/win/pointer.h"
#include "platform/win/style.h"
#include "platform/win/timer.h"
#include "platform/win/window_data.h"
#include "platform/win/window_info.h"
#include "tests/support/sequence.h"
#include "tests/support/win_test.h"

namespace lx::win {
namespace {

using namespace lx::test;
using lx::win::testing::framebuffer;
using lx::win::testing::host_window_id;

// Keeps only five message kinds for one window, so the exact sequence checks below are not upset
// by focus, mouse or keyboard messages that the same window also records.
std::vector<Received> lifecycle_of(HWND hwnd)
{
    return received_by(hwnd, {WM_CREATE, WM_SIZE, WM_PAINT, WM_CLOSE, WM_DESTROY});
}

TEST_F(WinTest, StdWindowSendsCreateAndSizeToTheClientBeforeItReturns)
{
    // Zero here lets the ASSERT_NE on the client show that the call filled it in.
    HWND client = 0;
    HWND frame = make_std_window(&client);
    ASSERT_NE(frame, 0u);
    ASSERT_NE(client, 0u);
    RECTL frame_rect, client_rect;
    WinQueryWindowRect(frame, &frame_rect);
    WinQueryWindowRect(client, &client_rect);
    // WM_SIZE carries the new width in the low half of mp2 and the height in the high half. A
    // window's own rectangle starts at 0, 0, so xRight and yTop are already the size.
    MPARAM client_size = MPFROM2SHORT(client_rect.xRight, client_rect.yTop);
    // This check runs before the first idle(), so it sees only what was sent during the create
    // call itself. A WM_PAINT here would mean that painting no longer waits for the message loop.
    EXPECT_TRUE(
        sequence_matches(lifecycle_of(client), {{client, WM_CREATE}, {client, WM_SIZE, any, client_size}}));
    EXPECT_EQ(client_rect.xRight, frame_rect.xRight);
    EXPECT_LT(client_rect.yTop, frame_rect.yTop);  // the action bar is above it
    EXPECT_EQ(WinQueryWindow(client, QW_PARENT, FALSE), frame);
    EXPECT_EQ(WinQueryWindow(frame, QW_PARENT, FALSE), HWND_DESKTOP);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    EXPECT_NE(WinWindowFromID(frame, FID_MENU), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
    EXPECT_TRUE(WinIsWindowVisible(frame));
    // The record is not cleared, so the next check repeats the two creation messages and expects
    // one paint after them.
    idle();
    EXPECT_TRUE(
        sequence_matches(lifecycle_of(client),
                         {{client, WM_CREATE}, {client, WM_SIZE, any, client_size}, {client, WM_PAINT}}));
}

TEST_F(WinTest, StdWindowRefusesMissingPiecesCleanly)
{
    ULONG flags = FCF_LANTORIX;
    // A value that is not zero, so the check for 0 below proves that a failed call overwrites the
    // caller's handle.
    HWND client = 123;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "NoSuchClass", nullptr, 0, 0, ID_RESOURCES,
                                 &client),
              0u);
    EXPECT_EQ(client, 0u);
    // The class name is valid this time, so the missing resources are the only reason left for the
    // refusal.
    const USHORT no_such_resources = 77;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Rec", nullptr, 0, 0, no_such_resources,
                                 &client),
              0u);
    EXPECT_EQ(WinCreateStdWindow(12345, WS_VISIBLE, &flags, "Rec", nullptr, 0, 0, ID_RESOURCES, &client), 0u);
    // None of the three refusals may get as far as creating a "Rec" window, not even one that is
    // torn down again.
    EXPECT_TRUE(only(WM_CREATE).empty());
}

TEST_F(WinTest, HostResizeSizesTheClientAndRepaintsItWhole)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    // Creation messages are drained and forgotten first, so the record below holds only what the
    // resize causes.
    idle();
    received().clear();
    SDL_SetWindowSize(SDL_GetWindowFromID(host_window_id(frame)), 640, 400);
    idle();
    // The action bar is as high as a line of the system font plus 6 pels. With a 16 pel font the
    // bar takes 22 and the client gets 400 - 22 = 378.
    LONG below_the_bar = 400 - (host::Font::system().metrics().height + 6);
    EXPECT_TRUE(
        sequence_matches(lifecycle_of(client),
                         {{client, WM_SIZE, any, MPFROM2SHORT(640, below_the_bar)}, {client, WM_PAINT}}));
    EXPECT_EQ(framebuffer(frame).cx, 640);
    EXPECT_EQ(framebuffer(frame).cy, 400);
}

TEST_F(WinTest, InvalidateRectGivesOnePaintClippedToTheRectangle)
{
    HWND client = 0;
    make_std_window(&client);
    idle();
    received().clear();
    // The order is left, bottom, right, top, so this is x from 5 to 50 and y from 6 to 60, with y
    // counted upwards.
    RECTL part{5, 6, 50, 60};
    WinInvalidateRect(client, &part, FALSE);
    idle();
    EXPECT_TRUE(sequence_matches(lifecycle_of(client), {{client, WM_PAINT}}));
    // A second drain with nothing newly invalidated must add no paint. If painting failed to
    // validate the area, another WM_PAINT would show up here.
    idle();
    EXPECT_TRUE(sequence_matches(lifecycle_of(client), {{client, WM_PAINT}}));

    // Static because the procedure in the local struct is a plain function that captures nothing.
    // It can reach only static variables of the enclosing test.
    static RECTL seen;
    struct Clip {
        static MRESULT proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
        {
            if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
            // Beginning and ending the paint without drawing is enough: the begin call reports the
            // rectangle to be repainted in seen, and the pair completes the paint.
            WinEndPaint(WinBeginPaint(hwnd, 0, &seen));
            return nullptr;
        }
    };
    // From here on Clip answers in place of the recording procedure, so the second half judges by
    // seen and not by the message record.
    WinSubclassWindow(client, Clip::proc);
    WinInvalidateRect(client, &part, FALSE);
    idle();
    EXPECT_EQ(seen.xLeft, 5);
    EXPECT_EQ(seen.yBottom, 6);
    EXPECT_EQ(seen.xRight, 50);
    EXPECT_EQ(seen.yTop, 60);
}

TEST_F(WinTest, AWindowReachingPastItsTopLevelWindowPaintsInItsOwnCoordinates)
{
    // Fills its whole 40 by 40 area green and marks one pel red, so that an origin shifted by even
    // one pel shows in the framebuffer.
    struct Dot {
        static MRESULT proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
        {
            if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
            RECTL clip;
            HPS hps = WinBeginPaint(hwnd, 0, &clip);
            style::Canvas c;
            // Drawing goes straight to the pels behind the presentation space. It is skipped when
            // there is no target, but WinEndPaint still has to run.
            if (gpi::ps_target(hps, &c.surface, &c.clip)) {
                style::fill(c, RECTL{0, 0, 40, 40}, 0x00ff00);
                style::fill(c, RECTL{15, 15, 16, 16}, 0xff0000);  // one pel at (15, 15) of the window
            }
            WinEndPaint(hps);
            return nullptr;
        }
    };
    WinRegisterClass(hab, "Dot", Dot::proc, 0, 0);
    HWND top = WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, WS_VISIBLE, 0, 0, 100, 100, 0, HWND_TOP, 1,
                               nullptr, nullptr);
    // Ten pels left of and below the top-level window's corner.
    WinCreateWindow(top, "Dot", nullptr, WS_VISIBLE, -10, -10, 40, 40, 0, HWND_TOP, 2, nullptr, nullptr);
    idle();
    // The child starts at -10, -10, so its pel (15, 15) lands on (5, 5) of the parent. It is 40
    // wide and ends before 30, which makes 29 the last green pel and 30 the first of the parent.
    // Rows are indexed by the window's own y, counted from the bottom.
    lx::Surface fb = framebuffer(top);
    EXPECT_EQ(fb.row(5)[5], 0xff0000u);
    EXPECT_EQ(fb.row(0)[0], 0x00ff00u);
    EXPECT_EQ(fb.row(29)[29], 0x00ff00u);
    EXPECT_EQ(fb.row(30)[30] & 0xffffff, 0xffffffu);  // the parent's own white beyond the child
}

TEST_F(WinTest, PaintedPelsReachTheFramebuffer)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    idle();
    lx::Surface fb = framebuffer(frame);
    // The bar's rectangle is taken in frame coordinates because the framebuffer belongs to the
    // frame and is indexed the same way.
    RECTL menu_rect = window_rect_in_parent(WinWindowFromID(frame, FID_MENU));
    EXPECT_EQ(fb.row(10)[10] & 0xffffff, 0xffffffu);  // the erased client
    // Three pels in from the top right corner of the bar, away from the item text at the left, so
    // plain background is expected.
    EXPECT_EQ(fb.row(menu_rect.yTop - 3)[menu_rect.xRight - 3] & 0xffffff, style::colour::face);
    // "File" is drawn in dark pels somewhere in the bar's first item.
    int dark = 0;
    for (LONG y = menu_rect.yBottom; y < menu_rect.yTop; ++y) {
        for (LONG x = 0; x < 50; ++x) dark += (fb.row(y)[x] & 0xffffff) < 0x404040;
    }
    // A loose lower bound rather than an exact count, so the check does not depend on the shapes
    // of the font's letters.
    EXPECT_GT(dark, 10);
}

TEST_F(WinTest, HostCloseGivesCloseToTheClientThenQuit)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    idle();
    received().clear();
    host_window_event(frame, SDL_WINDOWEVENT_CLOSE);
    // The test runs its own loop instead of idle() because it needs the message that ended it:
    // WinGetMsg returns FALSE for WM_QUIT but still stores it in q.
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    EXPECT_EQ(q.msg, WM_QUIT);
    // Closing ends the loop but destroys nothing. WM_DESTROY appears only after the explicit
    // WinDestroyWindow below.
    EXPECT_TRUE(sequence_matches(lifecycle_of(client), {{client, WM_CLOSE}}));
    EXPECT_TRUE(WinDestroyWindow(frame));
    EXPECT_TRUE(sequence_matches(lifecycle_of(client), {{client, WM_CLOSE}, {client, WM_DESTROY}}));
}

TEST_F(WinTest, DestroySendsDestroyParentFirstAndLeavesStaleHandles)
{
    HWND a =
        WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, 0, 0, 0, 100, 100, 0, HWND_TOP, 1, nullptr, nullptr);
    // The tree is a with children b and d, and b with child c. The expected order a, b, c, d
    // therefore means that each parent comes before its children and that b's whole branch is
    // finished before its sibling d.
    HWND b = WinCreateWindow(a, "Rec", nullptr, WS_VISIBLE, 0, 0, 50, 50, 0, HWND_TOP, 2, nullptr, nullptr);
    HWND c = WinCreateWindow(b, "Rec", nullptr, WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 3, nullptr, nullptr);
    HWND d = WinCreateWindow(a, "Rec", nullptr, WS_VISIBLE, 60, 0, 10, 10, 0, HWND_TOP, 4, nullptr, nullptr);
    ASSERT_TRUE(a && b && c && d);
    received().clear();
    EXPECT_TRUE(WinDestroyWindow(a));
    EXPECT_TRUE(sequence_matches(only(WM_DESTROY),
                                 {{a, WM_DESTROY}, {b, WM_DESTROY}, {c, WM_DESTROY}, {d, WM_DESTROY}}));
    // Programs may keep a handle after its window is gone, so calls on it must fail quietly: FALSE
    // from the window calls, null from WinSendMsg.
    for (HWND h : {a, b, c, d}) {
        EXPECT_FALSE(WinIsWindow(hab, h));
        EXPECT_FALSE(WinDestroyWindow(h));
        EXPECT_EQ(WinSendMsg(h, WM_COMMAND, nullptr, nullptr), nullptr);
        EXPECT_FALSE(WinSetWindowText(h, "x"));
    }
    // A new window must not get the number just given up. Otherwise the stale handle a would
    // suddenly name a live window that its holder knows nothing about.
    HWND again =
        WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
    EXPECT_NE(again, a);
    EXPECT_FALSE(WinIsWindow(hab, a));
}

TEST_F(WinTest, AWindowDestroyedByItsOwnProcedureLivesUntilTheProcedureReturns)
{
    // Counts destructor runs. The test needs it at 0 while the procedure is still running and at
    // exactly 1 afterwards.
    static int released = 0;
    static bool data_alive_after_destroy = false;
    struct Data : WindowData {
        ~Data() override { ++released; }
        int value = 7;
    };
    struct SelfDestroy {
        static MRESULT proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
        {
            // The window takes ownership of the data through the unique_ptr, so nothing in this
            // procedure deletes it.
            if (msg == WM_CREATE) set_window_data(hwnd, std::make_unique<Data>());
            if (msg == WM_DESTROY) {
                // Recorded by hand because this class does not use the recording procedure.
                // Without it the final count of WM_DESTROY messages would be 0.
                recording_proc(hwnd, msg, mp1, mp2);
                WinDestroyWindow(hwnd);  // again, from its own WM_DESTROY: no second round
                return nullptr;
            }
            if (msg == WM_COMMAND) {
                // The pointer must be fetched before the destroy call, since window_data() returns
                // null straight after it.
                Data* d = data_of<Data>(hwnd);
                WinDestroyWindow(hwnd);
                // The release counter is tested first, so d is not read if the data has already
                // been freed.
                data_alive_after_destroy = released == 0 && d->value == 7;  // still ours to read
                // The window is already gone for lookups by handle, although its data object still
                // exists until this procedure returns.
                EXPECT_EQ(window_data(hwnd), nullptr);
                EXPECT_FALSE(WinIsWindow(0, hwnd));
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
    };
    // The static outlives a single run of the test, so it is reset for runs that repeat tests in
    // one process.
    released = 0;
    WinRegisterClass(hab, "SelfDestroy", SelfDestroy::proc, 0, 0);
    HWND top =
        WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, 0, 0, 0, 100, 100, 0, HWND_TOP, 1, nullptr, nullptr);
    HWND h = WinCreateWindow(top, "SelfDestroy", nullptr, WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 2, nullptr,
                             nullptr);
    received().clear();
    // Posted rather than sent, so the procedure is entered from the message loop, and the loop
    // must cope with the target vanishing during dispatch.
    WinPostMsg(h, WM_COMMAND, MPFROMSHORT(1), nullptr);
    idle();
    EXPECT_TRUE(data_alive_after_destroy);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(only(WM_DESTROY).size(), 1u);
    EXPECT_EQ(child_count(top), 0u);
}

TEST_F(WinTest, BadHandlesAndArgumentsAreRefused)
{
    // Zero, the desktop and two made-up numbers. The desktop is a legitimate parent, but it is not
    // a window that can be measured, shown or painted with these calls.
    for (HWND h : {HWND(0), HWND_DESKTOP, HWND(7), HWND(0xdeadbeef)}) {
        RECTL r;
        EXPECT_FALSE(WinQueryWindowRect(h, &r));
        EXPECT_FALSE(WinShowWindow(h, TRUE));
        EXPECT_FALSE(WinInvalidateRect(h, nullptr, FALSE));
        EXPECT_EQ(WinBeginPaint(h, 0, nullptr), 0u);
        EXPECT_EQ(WinQueryWindow(h, QW_PARENT, FALSE), 0u);
        // The desktop is swapped for the bogus handle 5 here, because creating a top-level window
        // on the desktop would rightly succeed.
        EXPECT_EQ(WinCreateWindow(h == HWND_DESKTOP ? 5 : h, "Rec", nullptr, 0, 0, 0, 1, 1, 0, HWND_TOP, 1,
                                  nullptr, nullptr),
                  0u);
    }
    EXPECT_FALSE(WinEndPaint(0x1234));
    EXPECT_FALSE(WinRegisterClass(hab, nullptr, recording_proc, 0, 0));
    EXPECT_FALSE(WinRegisterClass(hab, "X", nullptr, 0, 0));
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "Unregistered", nullptr, 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr,
                              nullptr),
              0u);
}

TEST_F(WinTest, AWindowLargerThanAnyScreenPaintsNothingAndBreaksNothing)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    idle();
    // 32767 is the largest value a 16-bit SHORT can hold, so this is the biggest size the packed
    // message parameters can express.
    EXPECT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 32767, 32767, SWP_SIZE));
    idle();
    EXPECT_EQ(framebuffer(frame).cx, 0);  // sized, but with no pels to paint on
    EXPECT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 300, 200, SWP_SIZE));
    idle();
    // Getting back to a normal size must bring back both the pels and the painting, so the last
    // lifecycle message has to be a paint.
    EXPECT_EQ(lifecycle_of(client).back().msg, WM_PAINT);
    EXPECT_EQ(framebuffer(frame).cx, 300);
}

// A procedure that answers WM_CREATE with TRUE vetoes its own window, and the create call then
// returns 0.
TEST_F(WinTest, CreateRefusedByTheProcedureLeavesNoWindow)
{
    struct Refuse {
        static MRESULT proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
        {
            recording_proc(hwnd, msg, mp1, mp2);
            return msg == WM_CREATE ? MRFROMSHORT(TRUE) : nullptr;
        }
    };
    WinRegisterClass(hab, "Refuse", Refuse::proc, 0, 0);
    HWND parent =
        WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, 0, 0, 0, 100, 100, 0, HWND_TOP, 1, nullptr, nullptr);
    received().clear();
    EXPECT_EQ(
        WinCreateWindow(parent, "Refuse", nullptr, WS_VISIBLE, 0, 0, 5, 5, 0, HWND_TOP, 9, nullptr, nullptr),
        0u);
    // The test never learns the handle, since creation returned 0, so the messages are matched for
    // any window. The refused window still gets WM_DESTROY, which gives its procedure a chance to
    // undo what it did in WM_CREATE.
    EXPECT_TRUE(sequence_matches(received(), {{kAnyWindow, WM_CREATE}, {kAnyWindow, WM_DESTROY}}));
    EXPECT_EQ(child_count(parent), 0u);
}

TEST_F(WinTest, CreateCarriesControlDataAndTheCreateStruct)
{
    static PCREATESTRUCT seen = nullptr;
    static CREATESTRUCT copy;
    struct Look {
        static MRESULT proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
        {
            if (msg == WM_CREATE) {
                seen = static_cast<PCREATESTRUCT>(mp2);
                // The structure is copied while WM_CREATE is being handled, so the checks after
                // creation do not depend on how long the original lives.
                copy = *seen;
                // The control data arrives twice, as mp1 and inside the structure, and both must
                // be the same pointer.
                EXPECT_EQ(mp1, seen->pCtlData);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
    };
    WinRegisterClass(hab, "Look", Look::proc, 0, 0);
    HWND parent =
        WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, 0, 0, 0, 100, 100, 0, HWND_TOP, 1, nullptr, nullptr);
    int data = 5;
    // The position, size and id are all different numbers, so two swapped fields cannot cancel out
    // in the checks below.
    HWND h = WinCreateWindow(parent, "Look", "text", 0x10, 1, 2, 3, 4, parent, HWND_TOP, 42, &data, nullptr);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(copy.pCtlData, &data);
    EXPECT_EQ(copy.id, 42);
    EXPECT_EQ(copy.x, 1);
    EXPECT_EQ(copy.y, 2);
    EXPECT_EQ(copy.cx, 3);
    EXPECT_EQ(copy.cy, 4);
    EXPECT_EQ(copy.hwndParent, parent);
    EXPECT_EQ(copy.hwndOwner, parent);
    EXPECT_STREQ(copy.pszText, "text");
    char buf[8];
    EXPECT_EQ(WinQueryWindowText(h, sizeof buf, buf), 4);
    EXPECT_STREQ(buf, "text");
    // The size counts the terminator but the result does not: a buffer of 3 holds "te" plus the
    // zero byte, and 2 is returned.
    EXPECT_EQ(WinQueryWindowText(h, 3, buf), 2);
    EXPECT_STREQ(buf, "te");
}

TEST_F(WinTest, SetFocusTellsTheOldWindowThenTheNewOne)
{
    HWND top = WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, WS_VISIBLE, 0, 0, 100, 100, 0, HWND_TOP, 1,
                               nullptr, nullptr);
    HWND a = WinCreateWindow(top, "Rec", nullptr, WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 2, nullptr, nullptr);
    HWND b =
        WinCreateWindow(top, "Rec", nullptr, WS_VISIBLE, 20, 0, 10, 10, 0, HWND_TOP, 3, nullptr, nullptr);
    // Focus is put on a first and the record then cleared, so only the change from a to b is
    // compared.
    WinSetFocus(HWND_DESKTOP, a);
    received().clear();
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, b));
    // In each message mp1 names the other window of the pair and mp2 tells whether the receiver
    // gains the focus. The losing window hears of it first.
    EXPECT_TRUE(sequence_matches(only(WM_SETFOCUS), {{a, WM_SETFOCUS, MPFROMHWND(b), MPFROMSHORT(FALSE)},
                                                     {b, WM_SETFOCUS, MPFROMHWND(a), MPFROMSHORT(TRUE)}}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), b);
    // Destroying the focus window leaves the focus empty. It does not fall back to a, which had it
    // before.
    WinDestroyWindow(b);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), 0u);
}

// One key press and the WM_CHAR it must give. Flag bits listed in neither flags nor absent are not
// checked, so a case pins down only what matters to it.
struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    Uint16 mod;
    // Typed text in UTF-8, or null for a key press that comes without any text.
    const char* text;
    USHORT flags;   // must be set
    USHORT absent;  // must not be set
    // The expected character in code page 850, or 0 when there is none.
    unsigned char ch;
    USHORT vk;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the structure.
void PrintTo(const KeyCase& k, std::ostream* os)
{
    *os << k.name;
}

class KeyTest : public WinTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, KeyPressGivesOneCharMessageToTheFocus)
{
    const KeyCase& k = GetParam();
    HWND client = 0;
    make_std_window(&client);
    idle();
    received().clear();
    key(k.sym, k.mod, k.text);
    std::vector<Received> chars = only(WM_CHAR);
    ASSERT_FALSE(chars.empty());
    EXPECT_EQ(chars[0].hwnd, client);
    // The record holds the parameters as plain numbers, so they are cast back before unpacking.
    // The low half of mp1 holds the flags.
    USHORT flags = SHORT1FROMMP(reinterpret_cast<MPARAM>(chars[0].mp1));
    // Comparing with the whole mask demands that every listed bit is set, and the next check
    // demands that no bit of absent is.
    EXPECT_EQ(flags & k.flags, k.flags) << k.name;
    EXPECT_EQ(flags & k.absent, 0) << k.name;
    // mp2 packs the character into the low half and the virtual key into the high half.
    EXPECT_EQ(SHORT1FROMMP(reinterpret_cast<MPARAM>(chars[0].mp2)), k.ch) << k.name;
    EXPECT_EQ(SHORT2FROMMP(reinterpret_cast<MPARAM>(chars[0].mp2)), k.vk) << k.name;
    // Only the low byte of this half is the repeat count, so the other byte is masked off.
    EXPECT_EQ((SHORT2FROMMP(reinterpret_cast<MPARAM>(chars[0].mp1)) & 0xff), 1) << "repeat count";
    // The client passes it on to its owner, the frame; nothing else arrives for one press.
    size_t client_chars =
        std::count_if(chars.begin(), chars.end(), [&](const Received& r) { return r.hwnd == client; });
    EXPECT_EQ(client_chars, 1u);
}

// Space is both a character and a virtual key, while Tab and Enter are only virtual keys. Shift
// turns Tab into VK_BACKTAB. Ctrl+C has no text, so its character comes from the key itself. The
// UTF-8 bytes C3 A9 become the single code 0x82, and the euro sign, which code page 850 lacks,
// must not be reported as a character.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"letter", SDLK_a, 0, "a", KC_CHAR | KC_SCANCODE, KC_VIRTUALKEY | KC_KEYUP, 'a', 0},
        KeyCase{"shifted", SDLK_a, KMOD_LSHIFT, "A", KC_CHAR | KC_SHIFT, KC_VIRTUALKEY, 'A', 0},
        KeyCase{"space", SDLK_SPACE, 0, " ", KC_CHAR | KC_VIRTUALKEY, KC_KEYUP, ' ', VK_SPACE},
        KeyCase{"tab", SDLK_TAB, 0, nullptr, KC_VIRTUALKEY, KC_CHAR, 0, VK_TAB},
        KeyCase{"backtab", SDLK_TAB, KMOD_LSHIFT, nullptr, KC_VIRTUALKEY | KC_SHIFT, KC_CHAR, 0, VK_BACKTAB},
        KeyCase{"enter", SDLK_RETURN, 0, nullptr, KC_VIRTUALKEY, KC_CHAR, 0, VK_NEWLINE},
        KeyCase{"escape", SDLK_ESCAPE, 0, nullptr, KC_VIRTUALKEY, KC_CHAR, 0, VK_ESC},
        KeyCase{"e acute", SDLK_e, 0, "\xc3\xa9", KC_CHAR, KC_VIRTUALKEY, 0x82, 0},
        KeyCase{"no cp850 form", SDLK_e, 0, "\xe2\x82\xac", 0, KC_CHAR, 0, 0},
        KeyCase{"ctrl letter", SDLK_c, KMOD_LCTRL, nullptr, KC_CHAR | KC_CTRL, KC_VIRTUALKEY, 'c', 0},
        KeyCase{"delete", SDLK_DELETE, 0, nullptr, KC_VIRTUALKEY, KC_CHAR, 0, VK_DELETE}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in test names, so "e acute" becomes "e_acute".
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(WinTest, KeyReleaseIsMarkedAndALoneAltIsALoneKey)
{
    HWND client = 0;
    make_std_window(&client);
    idle();
    received().clear();
    // A release without a recorded press must still give exactly one message.
    key_up(SDLK_a);
    ASSERT_EQ(only(WM_CHAR).size(), 1u);
    EXPECT_TRUE(SHORT1FROMMP(reinterpret_cast<MPARAM>(only(WM_CHAR)[0].mp1)) & KC_KEYUP);
    received().clear();
    // Alt goes down, x is pressed, Alt comes up. The last message is the Alt release, which is
    // marked KC_KEYUP but must not count as a lone key.
    key(SDLK_LALT, KMOD_LALT);
    key(SDLK_x, KMOD_LALT, "x");
    key_up(SDLK_LALT);
    USHORT last = SHORT1FROMMP(reinterpret_cast<MPARAM>(only(WM_CHAR).back().mp1));
    EXPECT_TRUE(last & KC_KEYUP);
    EXPECT_FALSE(last & KC_LONEKEY);  // x came between
}

TEST_F(WinTest, UnhandledCharGoesToTheOwner)
{
    HWND owner = WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, WS_VISIBLE, 0, 0, 100, 100, 0, HWND_TOP, 1,
                                 nullptr, nullptr);
    // The first window is passed both as parent and as owner. It is the owner link that the
    // unhandled key follows.
    HWND child = WinCreateWindow(owner, "Rec", nullptr, WS_VISIBLE, 0, 0, 10, 10, owner, HWND_TOP, 2, nullptr,
                                 nullptr);
    WinSetFocus(HWND_DESKTOP, child);
    received().clear();
    key(SDLK_TAB);
    EXPECT_TRUE(sequence_matches(only(WM_CHAR), {{child, WM_CHAR}, {owner, WM_CHAR}}));
    // The chain ends here: this window has no owner, so the key is dropped and null comes back.
    EXPECT_EQ(WinSendMsg(owner, WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY), MPFROM2SHORT(0, VK_TAB)), nullptr);
}

TEST_F(WinTest, MouseGoesToTheDeepestWindowInItsCoordinates)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    // With its corner at (100, 50) of the client, the click at (110, 60) reaches this window as
    // (10, 10). The click at (10, 12) misses it and reaches the client unchanged, since the client
    // begins at the frame's lower left corner.
    HWND inner = WinCreateWindow(client, "Rec", nullptr, WS_VISIBLE, 100, 50, 40, 30, client, HWND_TOP, 5,
                                 nullptr, nullptr);
    idle();
    received().clear();
    click(frame, 110, 60);
    click(frame, 10, 12);
    // A click count of 2 turns the press into WM_BUTTON1DBLCLK, which replaces the second
    // WM_BUTTON1DOWN instead of following it. The release is still an ordinary WM_BUTTON1UP.
    click(frame, 10, 12, 2);
    std::vector<Received> got;
    for (const Received& r : received()) {
        // The range of message numbers keeps the button 1 messages and drops the pointer moves
        // recorded along with them.
        if (r.msg >= WM_BUTTON1DOWN && r.msg <= WM_BUTTON1DBLCLK) got.push_back(r);
    }
    EXPECT_TRUE(sequence_matches(got, {
                                          {inner, WM_BUTTON1DOWN, MPFROM2SHORT(10, 10)},
                                          {inner, WM_BUTTON1UP, MPFROM2SHORT(10, 10)},
                                          {client, WM_BUTTON1DOWN, MPFROM2SHORT(10, 12)},
                                          {client, WM_BUTTON1UP, MPFROM2SHORT(10, 12)},
                                          {client, WM_BUTTON1DBLCLK, MPFROM2SHORT(10, 12)},
                                          {client, WM_BUTTON1UP, MPFROM2SHORT(10, 12)},
                                      }));
}

TEST_F(WinTest, PointerMovesWaitingTogetherArriveAsTheLatestOne)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    idle();
    received().clear();
    // All five moves are queued before the loop runs, at x = 10, 20, 30, 40 and 50. Only the last
    // position may be delivered.
    for (int x = 10; x <= 50; x += 10) host_motion(frame, x, 20);
    idle();
    EXPECT_TRUE(sequence_matches(only(WM_MOUSEMOVE), {{kAnyWindow, WM_MOUSEMOVE, MPFROM2SHORT(50, 20)}}));
    EXPECT_EQ(current_pointer_shape(), SPTR_ARROW);  // default processing sets the arrow
}

TEST_F(WinTest, CaptureTakesTheMouseWhereverItIs)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    HWND inner = WinCreateWindow(client, "Rec", nullptr, WS_VISIBLE, 100, 50, 40, 30, client, HWND_TOP, 5,
                                 nullptr, nullptr);
    idle();
    WinSetCapture(HWND_DESKTOP, inner);
    received().clear();
    // The point lies outside the capturing window, whose corner is at (100, 50), so its own
    // coordinates are 10 - 100 = -90 and 20 - 50 = -30. Both halves of mp1 must be read as signed.
    button(frame, 10, 20, true);
    EXPECT_TRUE(sequence_matches(only(WM_BUTTON1DOWN), {{inner, WM_BUTTON1DOWN, MPFROM2SHORT(-90, -30)}}));
    // Setting the capture to 0 releases it.
    WinSetCapture(HWND_DESKTOP, 0);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
}

TEST_F(WinTest, ADisabledWindowTakesNoInputButStillPaints)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    idle();
    // Only the frame is disabled, yet its client must get no mouse or keyboard input either.
    WinEnableWindow(frame, FALSE);
    idle();
    received().clear();
    click(frame, 10, 12);
    key(SDLK_a, 0, "a");
    EXPECT_TRUE(only(WM_BUTTON1DOWN).empty());
    EXPECT_TRUE(only(WM_CHAR).empty());
    WinInvalidateRect(client, nullptr, FALSE);
    idle();
    EXPECT_TRUE(sequence_matches(lifecycle_of(client), {{client, WM_PAINT}}));
    window_event(frame, SDL_WINDOWEVENT_CLOSE);  // the host's close button of a modal owner
    EXPECT_TRUE(only(WM_CLOSE).empty());
    WinEnableWindow(frame, TRUE);
    // The record has not been cleared since the window was disabled, so a count of 1 also shows
    // that the earlier click was dropped and not merely held back.
    click(frame, 10, 12);
    EXPECT_EQ(only(WM_BUTTON1DOWN).size(), 1u);
}

TEST_F(WinTest, WheelScrollsTheWindowUnderThePointer)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    idle();
    // The wheel event below is given no position, so the pointer is first placed over the client
    // to choose the target.
    move(frame, 30, 30);
    received().clear();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = host_window_id(frame);
    // Each wheel step becomes one message of its own: -2 gives two SB_LINEDOWN and +1 gives one
    // SB_LINEUP. The scroll command is in the high half of mp2.
    e.wheel.y = -2;
    SDL_PushEvent(&e);
    // SDL copies an event when it is pushed, so the same structure can be changed and pushed
    // again.
    e.wheel.y = 1;
    SDL_PushEvent(&e);
    idle();
    EXPECT_TRUE(sequence_matches(only(WM_VSCROLL), {{client, WM_VSCROLL, any, MPFROM2SHORT(0, SB_LINEDOWN)},
                                                    {client, WM_VSCROLL, any, MPFROM2SHORT(0, SB_LINEDOWN)},
                                                    {client, WM_VSCROLL, any, MPFROM2SHORT(0, SB_LINEUP)}}));
}

TEST_F(WinTest, TimersFireWhileTheLoopWaits)
{
    HWND top =
        WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_TRUE(start_timer(top, 7, 5));
    QMSG q{};
    int timers = 0;
    // The count is tested before WinGetMsg, so after the third timer message the loop ends without
    // waiting for another.
    while (timers < 3 && WinGetMsg(hab, &q, 0, 0, 0)) {
        if (q.msg == WM_TIMER) {
            EXPECT_EQ(SHORT1FROMMP(q.mp1), 7);
            ++timers;
        }
        WinDispatchMsg(hab, &q);
    }
    EXPECT_EQ(timers, 3);
    EXPECT_TRUE(stop_timer(top, 7));
    // Stopping reports whether there was a timer to stop, so the second call fails.
    EXPECT_FALSE(stop_timer(top, 7));
    EXPECT_FALSE(start_timer(0x4242, 1, 5));
}

TEST_F(WinTest, NestedLoopDispatchesPaintsAndPostedMessages)
{
    static HAB loop_hab;
    static int nested_paints;
    loop_hab = hab;
    nested_paints = 0;
    struct Nest {
        static MRESULT proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
        {
            // Command 1 carries the other window's handle in mp2. The procedure invalidates that
            // window and runs a loop of its own inside the outer dispatch, until it meets the
            // command 2 that it posts to itself.
            if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 1) {
                WinInvalidateRect(HWNDFROMMP(mp2), nullptr, FALSE);
                QMSG q;
                while (WinGetMsg(loop_hab, &q, 0, 0, 0)) {
                    // Command 2 is caught before dispatch, so it ends the nested loop without
                    // entering this procedure again.
                    if (q.msg == WM_COMMAND && SHORT1FROMMP(q.mp1) == 2) break;
                    WinDispatchMsg(loop_hab, &q);
                    // Checked after the dispatch, when the paint has been carried out. A window
                    // left unpainted would give further paints and push the count past 1.
                    if (q.msg == WM_PAINT) {
                        ++nested_paints;
                        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(2), nullptr);
                    }
                }
                return nullptr;
            }
            return erasing_proc(hwnd, msg, mp1, mp2);
        }
    };
    WinRegisterClass(hab, "Nest", Nest::proc, 0, 0);
    HWND top = WinCreateWindow(HWND_DESKTOP, "Nest", nullptr, WS_VISIBLE, 0, 0, 50, 50, 0, HWND_TOP, 1,
                               nullptr, nullptr);
    HWND other = WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, WS_VISIBLE, 100, 0, 50, 50, 0, HWND_TOP, 1,
                                 nullptr, nullptr);
    // The first paints of both windows are done here, so that the nested loop meets only the one
    // it asked for.
    idle();
    WinPostMsg(top, WM_COMMAND, MPFROMSHORT(1), MPFROMHWND(other));
    idle();
    EXPECT_EQ(nested_paints, 1);
}

TEST_F(WinTest, DefaultProcessingOfCloseAndCommand)
{
    HWND top =
        WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
    EXPECT_EQ(WinDefWindowProc(top, WM_COMMAND, MPFROMSHORT(99), nullptr), nullptr);
    // Default processing of WM_CLOSE leads to WM_QUIT, so the WinGetMsg below returns FALSE at
    // once instead of waiting.
    WinDefWindowProc(top, WM_CLOSE, nullptr, nullptr);
    QMSG q;
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, WM_QUIT);
}

// Without text of its own the frame's title bar shows the program's name; the text stays empty.
TEST_F(WinTest, WindowTextIsTheHostTitleInUtf8)
{
    HWND client = 0;
    HWND frame = make_std_window(&client);
    SDL_Window* host = SDL_GetWindowFromID(host_window_id(frame));
    // Filled beforehand, so that an empty string afterwards proves the query wrote its terminator
    // even for a length of 0.
    char text[80] = "#";
    EXPECT_STREQ(SDL_GetWindowTitle(host), "Lantorix");
    EXPECT_EQ(WinQueryWindowText(frame, sizeof text, text), 0);
    EXPECT_STREQ(text, "");
    // Window text is in code page 850 and the host title in UTF-8, so the byte 0x82 must come out
    // as C3 A9.
    WinSetWindowText(frame, "C:\\PICS\\CAF\x82.BMP");
    EXPECT_STREQ(SDL_GetWindowTitle(host), "C:\\PICS\\CAF\xc3\xa9.BMP");
    WinSetWindowText(frame, "");
    EXPECT_STREQ(SDL_GetWindowTitle(host), "Lantorix");
    EXPECT_EQ(WinQueryWindowText(frame, sizeof text, text), 0);
    EXPECT_STREQ(text, "");
}

// Every class answers the window-parameter messages: the entry field from its own state (its text
// limit applies), the others through default processing. A procedure that answers nothing leaves the
// text empty, and a broken record is refused.
TEST_F(WinTest, WindowTextIsAskedOfTheWindow)
{
    // Returning null to every message also accepts WM_CREATE, so the window exists but never
    // answers a question about its text.
    struct Mute {
        static MRESULT proc(HWND, USHORT, MPARAM, MPARAM) { return nullptr; }
    };
    WinRegisterClass(hab, "Mute", Mute::proc, 0, 0);
    HWND parent =
        WinCreateWindow(HWND_DESKTOP, "Rec", nullptr, 0, 0, 0, 100, 100, 0, HWND_TOP, 1, nullptr, nullptr);
    // 40 characters are more than the entry field's limit of 32 but fit the 64 byte buffer below,
    // so any cut comes from the control.
    const std::string text(40, 'W');
    struct Case {
        const char* what;
        PCSZ cls;
        std::string expected;
        BOOL taken;
    };
    const Case cases[] = {
        {"program class", "Rec", text, TRUE},
        {"static", WC_STATIC, text, TRUE},
        {"button", WC_BUTTON, text, TRUE},
        {"list box", WC_LISTBOX, text, TRUE},
        {"entry field", WC_ENTRYFIELD, text.substr(0, 32), TRUE},  // cut to its default limit
        {"procedure answering nothing", "Mute", "", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created with a different text, so a set call that did nothing would leave "first" behind
        // and be noticed.
        HWND h =
            WinCreateWindow(parent, c.cls, "first", 0, 0, 0, 50, 20, parent, HWND_TOP, 7, nullptr, nullptr);
        ASSERT_NE(h, 0u);
        // The entry field reports success even though it keeps only 32 of the 40 characters.
        EXPECT_EQ(WinSetWindowText(h, text.c_str()), c.taken);
        char buffer[64] = "junk";
        EXPECT_EQ(WinQueryWindowText(h, sizeof buffer, buffer), static_cast<SHORT>(c.expected.size()));
        EXPECT_EQ(std::string(buffer), c.expected);
        EXPECT_EQ(WinQueryWindowTextLength(h), static_cast<SHORT>(c.expected.size()));
        // Two broken records: one has a buffer but no length, the other a length of 5 but no text.
        WNDPARAMS no_room{WPM_TEXT, 0, buffer}, no_text{WPM_TEXT, 5, nullptr};
        EXPECT_EQ(WinSendMsg(h, WM_QUERYWINDOWPARAMS, &no_room, nullptr), nullptr);
        EXPECT_EQ(WinSendMsg(h, WM_QUERYWINDOWPARAMS, nullptr, nullptr), nullptr);
        EXPECT_EQ(WinSendMsg(h, WM_SETWINDOWPARAMS, &no_text, nullptr), nullptr);
        // The refused set call must have left the stored text alone.
        EXPECT_EQ(WinQueryWindowTextLength(h), static_cast<SHORT>(c.expected.size()));
        WinDestroyWindow(h);
    }
}

}  // namespace
}  // namespace lx::win
