// Scenario tests of the shell: main's start-up and teardown, the viewer window's painting, commands
// and release order, and the About dialog, all on the real platform in-process, seen through the
// platform call recorder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/lantorix.h"
#include "platform/trace.h"
#include "platform/win/pointer.h"
#include "platform/win/window_info.h"
#include "shell/about.h"
#include "shell/client.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/host_tree.h"

// Each scenario calls run(), which enters LantorixMain directly and gets control back once the
// program has ended, so what a test wants done in between is arranged beforehand. Arranged steps
// are either g_after_create, run by the creation seam, or actions queued with at(), which the
// recorder's on_call offers the platform calls as they are recorded. A run normally ends through
// after_first_paint, which posts WM_CLOSE to the frame; afterwards the test reads the recorded
// entries, using the handles the seam left in g_frame and g_client. The final test needs none of
// this and calls ABOUTDLGPROC directly.
int LantorixMain(int argc, char* argv[]);

namespace {

// SetUp clears this, so a test sets it in its body, before run().
bool g_fail_frame = false;
// Both handles keep their values after the program has destroyed its windows, so that entries can
// be compared with them once run() is back.
HWND g_frame = 0;
HWND g_client = 0;
std::function<void()> g_after_create;  // runs once the frame and viewer window exist

}  // namespace

// The seam main_under_test.cpp puts in place of WinCreateStdWindow.
HWND ShellTestCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                              PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, USHORT idResources,
                              HWND* phwndClient)
{
    // The platform is not called at all here: no window, no WM_CREATE and no WinCreateStdWindow
    // entry in the recording.
    if (g_fail_frame) {
        *phwndClient = 0;
        return 0;
    }
    g_frame = WinCreateStdWindow(hwndParent, flStyle, pflCreateFlags, pszClientClass, pszTitle, flClientStyle,
                                 hmod, idResources, phwndClient);
    // Assigned only after the real call is back: whatever is recorded during creation, WM_CREATE's
    // calls included, still finds the old handles, which SetUp sets to 0.
    g_client = *phwndClient;
    // WM_CREATE has been handled by now, so hpsMemory can be used here, while main has not yet
    // received the frame handle.
    if (g_after_create) g_after_create();
    return g_frame;
}

namespace {

using lx::TraceEntry;

// A call expected in a sequence, with some of its arguments by name.
struct Expect {
    const char* call;
    // Arguments left out of this list are not checked; an empty list accepts the call whatever it
    // was given.
    std::vector<std::pair<const char*, uintptr_t>> args = {};  // (name, value)
};

// Compares the call names as text and then the listed arguments. {"DevCloseDC"} alone thus matches
// a DevCloseDC on whichever device context.
bool matches(const TraceEntry& e, const Expect& x)
{
    if (std::strcmp(e.call, x.call) != 0) return false;
    for (auto [name, value] : x.args)
        if (e.arg(name) != value) return false;
    return true;
}

// Holds the recorder and the queue of actions for one test. A test that runs the program several
// times calls fresh_recording() before each run, and queues its actions after that call, which
// empties the queue.
class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        alarm(60);  // a scenario that never ends fails instead of hanging
        // szFileName is a global of the program, and all runs share one process, so a name from an
        // earlier test would still be there.
        std::memset(szFileName, 0, sizeof szFileName);
        g_fail_frame = false;
        g_frame = g_client = 0;
        g_after_create = nullptr;
        fresh_recording();
    }
    void TearDown() override
    {
        // Goes before the rest because its callback captures this fixture.
        recorder_.reset();
        // The function may refer to locals of the test body, which have ended by now.
        g_after_create = nullptr;
        // Takes back the pending alarm, which would otherwise go off in a later test that does not
        // set its own.
        alarm(0);
    }

    // Forgets what was recorded and every pending action.
    void fresh_recording()
    {
        // Ends the old recorder before the next one is made. The assignment below alone would
        // construct the new one first, and for a moment both would exist.
        recorder_.reset();
        recorder_ = std::make_unique<lx::TraceRecorder>();
        actions_.clear();
        client_paint_hps_ = 0;
        recorder_->on_call = [this](const TraceEntry& e) {
            // Actions make platform calls themselves, and those come back here. Dropping them
            // keeps an action from starting itself again and the list from changing under the
            // loop. The price is that no action sees calls made while another one runs, so
            // anything an action must observe has to happen later, from the message loop.
            if (in_action_) return;
            in_action_ = true;
            // The index moves on only when the action stays. After an erase the next action has
            // slid into the same slot: with three actions and the second one finished, i stays 1
            // and now means the former third.
            for (size_t i = 0; i < actions_.size();) {
                if (actions_[i](e))
                    actions_.erase(actions_.begin() + static_cast<long>(i));
                else
                    ++i;
            }
            in_action_ = false;
        };
    }

    int run(std::vector<std::string> args)
    {
        std::vector<std::vector<char>> buffers;
        // The extra 1 copies the terminating zero too. The copies are writable, as the char*
        // arguments of main require.
        for (const auto& a : args) buffers.emplace_back(a.c_str(), a.c_str() + a.size() + 1);
        std::vector<char*> argv;
        for (auto& b : buffers) argv.push_back(b.data());
        // C promises that argv[argc] is null; argc itself, taken from args, does not count this
        // entry.
        argv.push_back(nullptr);
        return LantorixMain(static_cast<int>(args.size()), argv.data());
    }

    // Acts at every recorded call until it returns true.
    void at(std::function<bool(const TraceEntry&)> action) { actions_.push_back(std::move(action)); }

    // Once the viewer window has ended a paint: `then`, and afterwards, unless `then` goes on with
    // more (and closes the frame itself), the frame is closed.
    void after_first_paint(std::function<void()> then = {}, bool close = true)
    {
        // Two actions work together here: the second notes the presentation space of the viewer
        // window's paint, and this one waits for the end of that paint.
        at([this, then, close](const TraceEntry& e) {
            // WinEndPaint names a presentation space and no window, so paints of other windows,
            // such as the frame, are told apart by the handle.
            if (std::strcmp(e.call, "WinEndPaint") != 0 || e.arg("hps") != client_paint_hps_) return false;
            if (then) then();
            if (close) close_frame();
            return true;
        });
        at([this](const TraceEntry& e) {
            if (std::strcmp(e.call, "WinBeginPaint") == 0 && e.arg("hwnd") == g_client)
                client_paint_hps_ = e.result;
            // Stays queued for the whole run, so after run() client_paint_hps_ holds the handle of
            // the latest viewer paint, which the tests put into their expected sequences.
            return false;
        });
    }

    // Posted, not sent: the message loop fetches it after the current dispatch, so the frame is
    // not destroyed in the middle of the paint whose end triggered this.
    static void close_frame() { WinPostMsg(g_frame, WM_CLOSE, MPVOID, MPVOID); }

    // The recorded calls among `names`, in order.
    std::vector<TraceEntry> only(std::initializer_list<const char*> names) const
    {
        // The entries come in the order of recording, whatever the order of the names. Pointer
        // arguments are copied as plain numbers, and what they point to may be gone once main has
        // returned.
        std::vector<TraceEntry> out;
        for (const auto& e : recorder_->entries())
            for (const char* n : names)
                if (std::strcmp(e.call, n) == 0) out.push_back(e);
        return out;
    }

    // Whether `expected` appears in `calls` as a run of consecutive entries.
    static bool contains_run(const std::vector<TraceEntry>& calls, const std::vector<Expect>& expected)
    {
        // Written as a sum because a subtraction of unsigned sizes would wrap when more is
        // expected than was recorded. With 2 calls and 3 expected, 0 + 3 <= 2 fails at once and
        // the result is false. Consecutive means within the filtered list the caller passes: calls
        // it filtered out may lie between.
        for (size_t start = 0; start + expected.size() <= calls.size(); ++start) {
            size_t i = 0;
            while (i < expected.size() && matches(calls[start + i], expected[i])) ++i;
            if (i == expected.size()) return true;
        }
        return false;
    }

    size_t first_index(const char* call) const
    {
        const auto& entries = recorder_->entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (std::strcmp(entries[i].call, call) == 0) return i;
        // Stands for a call that was not recorded; it is larger than every real index.
        return SIZE_MAX;
    }

    // Text for failure messages, since a failed contains_run by itself reports nothing but false.
    std::string names(const std::vector<TraceEntry>& calls) const
    {
        std::string s;
        for (const auto& e : calls) s += std::string(e.call) + " ";
        return s;
    }

    // Held by pointer so that a recording can be ended and replaced within one test.
    std::unique_ptr<lx::TraceRecorder> recorder_;
    // Zero until the viewer window begins its first paint.
    uintptr_t client_paint_hps_ = 0;

private:
    std::vector<std::function<bool(const TraceEntry&)>> actions_;
    // True while on_call is working through actions_.
    bool in_action_ = false;
};

TEST_F(ShellTest, StartUpAndTeardownInOrder)
{
    after_first_paint();
    EXPECT_EQ(run({"lantorix"}), 0);

    // Calls are recorded once they have returned: WM_CREATE's before WinCreateStdWindow, WM_DESTROY's
    // before WinDestroyWindow.
    const char* order[] = {"WinInitialize", "WinCreateMsgQueue",  "WinRegisterClass",   "DevOpenDC",
                           "GpiCreatePS",   "WinCreateStdWindow", "WinGetMsg",          "GpiDestroyPS",
                           "DevCloseDC",    "WinDestroyWindow",   "WinDestroyMsgQueue", "WinTerminate"};
    // Compares neighbours by their first occurrence, so other calls, and repeats such as further
    // WinGetMsg, may lie between them.
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(first_index(order[i - 1]), first_index(order[i])) << order[i - 1] << " before " << order[i];
    EXPECT_EQ(first_index("DosQCurDisk"), SIZE_MAX) << "no argument, nothing resolved";

    // Calls made inside WinCreateStdWindow return before it does, so the order here is class,
    // device context, presentation space, frame: create[3] is the frame although it is named
    // second.
    auto create = only({"WinRegisterClass", "WinCreateStdWindow", "DevOpenDC", "GpiCreatePS"});
    // The indexing below needs all four entries, hence an assertion that stops the test.
    ASSERT_EQ(create.size(), 4u) << names(create);
    const TraceEntry& reg = create[0];
    // Read after main has returned, so main must pass a class name whose storage outlives it.
    EXPECT_STREQ(reinterpret_cast<const char*>(reg.arg("pszClassName")), "Lantorix");
    EXPECT_EQ(reg.arg("pfnWndProc"), reinterpret_cast<uintptr_t>(&CLIENTWNDPROC));
    EXPECT_EQ(reg.arg("flStyle"), CS_SIZEREDRAW);
    EXPECT_EQ(reg.arg("cbWindowData"), 0u);
    EXPECT_EQ(create[1].arg("lType"), static_cast<uintptr_t>(OD_MEMORY));  // DevOpenDC
    EXPECT_EQ(create[2].arg("hdc"), create[1].result);                     // GpiCreatePS on that DC
    EXPECT_EQ(create[2].arg("flOptions"), PU_PELS | GPIA_ASSOC | GPIT_NORMAL);
    const TraceEntry& std_window = create[3];
    EXPECT_EQ(std_window.arg("hwndParent"), HWND_DESKTOP);
    EXPECT_EQ(std_window.arg("flStyle"), WS_VISIBLE);
    EXPECT_EQ(std_window.arg("idResources"), static_cast<uintptr_t>(ID_RESOURCES));
    EXPECT_EQ(std_window.result, g_frame);
}

TEST_F(ShellTest, FrameFlagsAndClassOfTheStandardWindow)
{
    ULONG flags = 0;
    // The starting value tells an action that never ran from a null title, which becomes "(null)".
    std::string client_class, title = "(unset)";
    at([&](const TraceEntry& e) {
        if (std::strcmp(e.call, "WinCreateStdWindow") != 0) return false;
        flags = *reinterpret_cast<const ULONG*>(e.arg("pflCreateFlags"));  // main's variable, still alive
        client_class = reinterpret_cast<const char*>(e.arg("pszClientClass"));
        title = e.arg("pszTitle") ? reinterpret_cast<const char*>(e.arg("pszTitle")) : "(null)";
        EXPECT_EQ(e.arg("flClientStyle"), 0u);
        EXPECT_EQ(e.arg("hmod"), 0u);  // the program's own resources
        return true;
    });
    after_first_paint();
    EXPECT_EQ(run({"lantorix"}), 0);
    EXPECT_EQ(flags, 0x00004C3Fu);
    EXPECT_EQ(client_class, "Lantorix");
    EXPECT_EQ(title, "(null)");
}

TEST_F(ShellTest, FrameCreationFailingStillReleasesQueueAndAnchorBlock)
{
    // No close is arranged, because without a frame the program is expected not to enter its
    // message loop.
    g_fail_frame = true;
    EXPECT_EQ(run({"lantorix"}), 0);
    std::vector<std::string> calls;
    // WinGetMsg and WinDestroyWindow are asked for although they are not expected: an entry for
    // either would make the comparison below fail.
    for (const auto& e : only({"WinInitialize", "WinCreateMsgQueue", "WinRegisterClass", "WinGetMsg",
                               "WinDestroyWindow", "WinDestroyMsgQueue", "WinTerminate"}))
        calls.push_back(e.call);
    const std::vector<std::string> expected = {"WinInitialize", "WinCreateMsgQueue", "WinRegisterClass",
                                               "WinDestroyMsgQueue", "WinTerminate"};
    EXPECT_EQ(calls, expected);
}

TEST_F(ShellTest, ArgumentResolvedBeforeThePresentationManager)
{
    // Seen through the default mapping, as C:\TMP\LXxxxxxx.
    lx::test::HostTree tree;
    tree.add({"pics/", "other/"});
    tree.add("pics/cat.bmp", "not really a bitmap");
    struct Case {
        std::vector<std::string> args;
        std::string directory;  // current afterwards
        std::string file_name;  // szFileName afterwards
    };
    // In order: each case starts where the one before left the current directory.
    const Case cases[] = {
        {{"lantorix", tree.dos("pics") + "\\"}, tree.dos("pics"), tree.dos("pics")},
        {{"lantorix", tree.dos("pics/cat.bmp")}, tree.dos("pics"), tree.dos("pics/cat.bmp")},
        {{"lantorix", tree.dos("other") + "\\", tree.dos("pics") + "\\"},
         tree.dos("other"),
         tree.dos("other")},
        {{"lantorix", ".."}, tree.dos(), "C:\\"},  // a plain name is tried as a directory
        {{"lantorix", "pics"}, tree.dos("pics"), "C:\\"},
    };
    // szFileName is cleared for every case but the current directory carries over. The third case
    // ends in other, ignoring its second argument; ".." then leads from there to the root of the
    // tree, and "pics" is found from that root.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::memset(szFileName, 0, sizeof szFileName);
        // Has to come before after_first_paint, whose actions it would otherwise discard.
        fresh_recording();
        after_first_paint();
        EXPECT_EQ(run(c.args), 0);
        EXPECT_EQ(lx::test::current_directory(), c.directory);
        EXPECT_EQ(std::string(szFileName), c.file_name);

        size_t initialize = SIZE_MAX, last_dos = 0, dos_calls = 0, opens = 0, titles = 0;
        const auto& entries = recorder_->entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string call = entries[i].call;
            if (call == "WinInitialize" && initialize == SIZE_MAX) initialize = i;
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. Dos calls after WinInitialize are not counted, since the platform or
            // the program may use them for other purposes.
            if (call.rfind("Dos", 0) == 0 && initialize == SIZE_MAX) {
                last_dos = i;
                ++dos_calls;
            }
            if (call == "DosOpen") ++opens;
            if (call == "WinSetWindowText") ++titles;
        }
        EXPECT_GT(dos_calls, 0u);
        EXPECT_LT(last_dos, initialize);
        EXPECT_EQ(std::string(entries.front().call).substr(0, 3), "Dos") << "the resolver runs first";
        EXPECT_EQ(opens, 0u) << "nothing is loaded because of the argument";
        EXPECT_EQ(titles, 0u) << "the title is not set from the argument";
    }
}

TEST_F(ShellTest, PaintWithoutBitmapErasesUnderTheWaitPointer)
{
    SHORT during = 0, after = 0;
    bool painted = false;
    at([&](const TraceEntry& e) {
        if (std::strcmp(e.call, "WinBeginPaint") == 0 && e.arg("hwnd") == g_client) {
            // The entry appears when WinBeginPaint has returned, which is inside the paint, after
            // the pointer was changed.
            during = lx::win::current_pointer_shape();
            painted = true;
        }
        // WinDispatchMsg is recorded on its return, so the first one after the paint began is the
        // dispatch that carried it out, and the pointer should be restored by then. The painted
        // flag skips the dispatches before it.
        if (painted && std::strcmp(e.call, "WinDispatchMsg") == 0) {
            after = lx::win::current_pointer_shape();
            return true;
        }
        return false;
    });
    after_first_paint();
    EXPECT_EQ(run({"lantorix"}), 0);
    EXPECT_EQ(during, SPTR_WAIT);
    EXPECT_EQ(after, SPTR_ARROW);
    auto paint = only({"WinQuerySysPointer", "WinSetPointer", "WinBeginPaint", "GpiErase",
                       "GpiQueryBitmapParameters", "GpiBitBlt", "WinEndPaint"});
    // The expected list is built after the run, when client_paint_hps_ has its value.
    EXPECT_TRUE(contains_run(
        paint,
        {{"WinQuerySysPointer", {{"hwndDesktop", HWND_DESKTOP}, {"iptr", SPTR_WAIT}, {"fLoad", FALSE}}},
         {"WinSetPointer", {{"hwndDesktop", HWND_DESKTOP}}},
         {"WinBeginPaint", {{"hwnd", g_client}, {"hps", 0}, {"prclPaint", 0}}},
         {"GpiErase", {{"hps", client_paint_hps_}}},
         {"WinEndPaint", {{"hps", client_paint_hps_}}},
         {"WinQuerySysPointer", {{"hwndDesktop", HWND_DESKTOP}, {"iptr", SPTR_ARROW}, {"fLoad", FALSE}}},
         {"WinSetPointer", {{"hwndDesktop", HWND_DESKTOP}}}}))
        << names(paint);
}

// A bitmap of 40 x 30 pels selected into the memory presentation space, as the loader leaves one.
HBITMAP MakeCurrentBitmap()
{
    BITMAPINFOHEADER info = {12, 40, 30, 1, 24};
    // No initial bits are passed, so the pels are undefined; the tests look at sizes and handles,
    // not at colours.
    HBITMAP hbm = GpiCreateBitmap(hpsMemory, &info, 0, nullptr, nullptr);
    GpiSetBitmap(hpsMemory, hbm);
    // From here the viewer window owns the bitmap and deletes it at WM_DESTROY, so the tests do
    // not delete it themselves.
    hbmCurrent = hbm;
    return hbm;
}

TEST_F(ShellTest, PaintBlitsTheWholeBitmapOntoTheWholeClient)
{
    HBITMAP hbm = 0;
    HPS memory = 0;
    // Runs before the message loop starts, so the first paint dispatched by it already finds the
    // bitmap. The handles are copied for comparison after the program has released them.
    g_after_create = [&] {
        memory = hpsMemory;
        hbm = MakeCurrentBitmap();
    };
    std::vector<LONG> points;
    RECTL client = {};
    at([&](const TraceEntry& e) {
        if (std::strcmp(e.call, "GpiBitBlt") != 0 || e.arg("hpsTarget") != client_paint_hps_) return false;
        const POINTL* p = reinterpret_cast<const POINTL*>(e.arg("aptlPoints"));  // the paint's, still alive
        for (int i = 0; i < 4; ++i) points.insert(points.end(), {p[i].x, p[i].y});
        // Asked during the paint, because the window no longer exists when run() returns.
        WinQueryWindowRect(g_client, &client);
        EXPECT_EQ(e.arg("hpsSource"), memory);
        EXPECT_EQ(e.arg("lCount"), 4u);
        EXPECT_EQ(e.arg("lRop"), static_cast<uintptr_t>(ROP_SRCCOPY));
        EXPECT_EQ(e.arg("flOptions"), static_cast<uintptr_t>(BBO_IGNORE));
        return true;
    });
    after_first_paint();
    EXPECT_EQ(run({"lantorix"}), 0);
    ASSERT_NE(hbm, 0u);
    ASSERT_GT(client.xRight, 0);
    // Corner pairs, lower left then upper right: first the target, from 0,0 to the client's size,
    // then the source, from 0,0 to the bitmap's 40,30.
    const std::vector<LONG> expected = {0, 0, client.xRight, client.yTop, 0, 0, 40, 30};
    EXPECT_EQ(points, expected);
    EXPECT_EQ(only({"GpiErase"}).size(), 0u) << "a paint with a bitmap does not erase";

    // WM_DESTROY: presentation space, device context, then the bitmap.
    auto release = only({"GpiDestroyPS", "DevCloseDC", "GpiDeleteBitmap", "WinDestroyWindow"});
    // GPI does not delete a bitmap that is still selected into a presentation space, so the memory
    // space has to go first. WinDestroyWindow comes last because it is recorded on return, after
    // WM_DESTROY's calls.
    EXPECT_TRUE(contains_run(release, {{"GpiDestroyPS", {{"hps", memory}}},
                                       {"DevCloseDC"},
                                       {"GpiDeleteBitmap", {{"hbm", hbm}}},
                                       {"WinDestroyWindow", {{"hwnd", g_frame}}}}))
        << names(release);
    EXPECT_EQ(hbmCurrent, 0u);
}

TEST_F(ShellTest, ResizingRepaintsTheBitmapStretchedToTheNewSize)
{
    g_after_create = [] { MakeCurrentBitmap(); };
    struct Size {
        SHORT cx, cy;
    };
    const Size sizes[] = {{320, 90}, {90, 400}, {150, 100}};  // wide, tall, then narrower and lower
    std::vector<std::vector<LONG>> targets;
    std::vector<RECTL> clients;
    size_t next = 0;
    bool painted = false;
    // Alternates between two states: a blit notes its target and the client size, and the end of
    // that dispatch starts the next resize. It replaces after_first_paint, which would close the
    // frame too early.
    at([&](const TraceEntry& e) {
        if (std::strcmp(e.call, "GpiBitBlt") == 0) {
            const POINTL* p = reinterpret_cast<const POINTL*>(e.arg("aptlPoints"));
            targets.push_back({p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y});
            RECTL r;
            WinQueryWindowRect(g_client, &r);
            clients.push_back(r);
            painted = true;
            return false;
        }
        // Resize once the paint is through: WinEndPaint validates the window.
        if (std::strcmp(e.call, "WinDispatchMsg") != 0 || !painted) return false;
        painted = false;
        // With three sizes the paints number four: the initial one and one for each resize. After
        // the fourth, next is 3 and the frame is closed instead.
        if (next == std::size(sizes)) {
            close_frame();
            return true;
        }
        // SWP_SIZE alone leaves position and stacking as they are, so the zeros are ignored. The
        // repaint must arrive through the message loop, since calls made during this action are
        // not offered to actions.
        WinSetWindowPos(g_frame, 0, 0, 0, sizes[next].cx, sizes[next].cy, SWP_SIZE);
        ++next;
        return false;
    });
    EXPECT_EQ(run({"lantorix"}), 0);
    ASSERT_EQ(targets.size(), std::size(sizes) + 1) << "one paint at the start and one after each resize";
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<LONG> expected = {0, 0, clients[i].xRight, clients[i].yTop, 0, 0, 40, 30};
        EXPECT_EQ(targets[i], expected);
        if (i > 0) {
            // Shows that the resize really reached the client; otherwise a repeated paint at the
            // old size would satisfy the comparison above.
            EXPECT_NE(clients[i].xRight, clients[i - 1].xRight);
        }
    }
}

TEST_F(ShellTest, BitmapWhoseSizeCannotBeAskedIsErased)
{
    g_after_create = [] { hbmCurrent = 0x7FFF1234; };  // a handle the platform never gave
    after_first_paint();
    EXPECT_EQ(run({"lantorix"}), 0);
    auto paint = only({"WinBeginPaint", "GpiQueryBitmapParameters", "GpiErase", "GpiBitBlt", "WinEndPaint"});
    // The failed size query has to lead to the same erase as having no bitmap, within the same
    // paint and before WinEndPaint.
    EXPECT_TRUE(contains_run(paint, {{"WinBeginPaint", {{"hwnd", g_client}}},
                                     {"GpiQueryBitmapParameters", {{"hbm", 0x7FFF1234}}},
                                     {"GpiErase", {{"hps", client_paint_hps_}}},
                                     {"WinEndPaint"}}))
        << names(paint);
    EXPECT_EQ(only({"GpiBitBlt"}).size(), 0u);
}

TEST_F(ShellTest, DestroyWithoutBitmapReleasesPresentationSpaceThenDeviceContext)
{
    after_first_paint();
    EXPECT_EQ(run({"lantorix"}), 0);
    auto release = only({"GpiDestroyPS", "DevCloseDC", "GpiDeleteBitmap", "WinDestroyWindow"});
    // GpiDeleteBitmap is among the filtered names, so a deletion between the device context and
    // the window would break this run.
    EXPECT_TRUE(
        contains_run(release, {{"GpiDestroyPS"}, {"DevCloseDC"}, {"WinDestroyWindow", {{"hwnd", g_frame}}}}))
        << names(release);
    EXPECT_EQ(only({"GpiDeleteBitmap"}).size(), 0u);
}

TEST_F(ShellTest, OtherCommandsGetTheDefaultWindowProcedure)
{
    const USHORT ids[] = {IDM_FILE, 12, 0xFFFF, 0};
    std::vector<uintptr_t> results;
    after_first_paint([&] {
        // Sent, not posted, so that the result comes back for comparison. The calls made inside
        // are still recorded; they are merely not offered to the actions.
        for (USHORT id : ids)
            results.push_back(reinterpret_cast<uintptr_t>(
                WinSendMsg(g_client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE))));
    });
    EXPECT_EQ(run({"lantorix"}), 0);
    ASSERT_EQ(results.size(), std::size(ids));
    for (size_t i = 0; i < std::size(ids); ++i) {
        bool found = false;
        for (const auto& e : only({"WinDefWindowProc"})) {
            // MPFROMSHORT leaves the upper half zero, so mp1 equals the bare id.
            if (e.arg("hwnd") == g_client && e.arg("msg") == WM_COMMAND && e.arg("mp1") == ids[i]) {
                EXPECT_EQ(e.result, results[i]) << ids[i];
                found = true;
            }
        }
        EXPECT_TRUE(found) << "id " << ids[i] << " went to WinDefWindowProc";
    }
    // Both About and Open show their dialogs through WinDlgBox, so this rules out that one of the
    // ids started either.
    EXPECT_EQ(only({"WinDlgBox"}).size(), 0u);
}

// The value of WM_USER, where Presentation Manager's range for a program's own messages begins, so
// it cannot be taken for a system message.
constexpr USHORT kStepMessage = 0x1000;

TEST_F(ShellTest, AboutBoxClosesOnEnterAndOnEsc)
{
    // Every key gets a complete run of the program, with its own recording.
    for (USHORT key : {VK_NEWLINE, VK_ENTER, VK_ESC}) {
        SCOPED_TRACE(key);
        fresh_recording();
        std::vector<std::string> texts;
        after_first_paint(
            [] {
                // Must be posted. Sent from here, the command would run the dialog's modal loop
                // inside this action, the actions below would see none of its calls, and the key
                // would not be pressed.
                WinPostMsg(g_client, WM_COMMAND, MPFROMSHORT(IDM_ABOUT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
            },
            false);
        at([](const TraceEntry& e) {
            // Recorded when WinDlgBox returns, so the box is gone before the frame is asked to
            // close.
            if (std::strcmp(e.call, "WinDlgBox") != 0) return false;
            close_frame();
            return true;
        });
        at([&](const TraceEntry& e) {
            // A message posted at WM_INITDLG comes back through the modal loop, once the dialog
            // is shown with its focus: then the key is pressed.
            if (std::strcmp(e.call, "WinDefDlgProc") != 0) return false;
            HWND dlg = e.arg("hwndDlg");
            if (e.arg("msg") == WM_INITDLG) {
                WinPostMsg(dlg, kStepMessage, MPVOID, MPVOID);
                return false;
            }
            if (e.arg("msg") != kStepMessage) return false;
            // The texts are read before the key is pressed, while the controls still exist.
            for (size_t i = 0; i < lx::win::child_count(dlg); ++i) {
                CHAR text[64] = {};
                WinQueryWindowText(lx::win::child_at(dlg, i), sizeof text, text);
                texts.emplace_back(text);
            }
            lx::test::press(key);
            return true;
        });
        EXPECT_EQ(run({"lantorix"}), 0);

        auto boxes = only({"WinDlgBox"});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].arg("hwndParent"), HWND_DESKTOP);
        EXPECT_EQ(boxes[0].arg("hwndOwner"), g_client);
        EXPECT_EQ(boxes[0].arg("pfnDlgProc"), reinterpret_cast<uintptr_t>(&ABOUTDLGPROC));
        EXPECT_EQ(boxes[0].arg("hmod"), 0u);
        EXPECT_EQ(boxes[0].arg("idDlg"), static_cast<uintptr_t>(IDD_ABOUT));
        // WinDlgBox returns the value given to WinDismissDlg, so this and the check of usResult
        // below see both ends of the same value.
        EXPECT_EQ(boxes[0].result, static_cast<uintptr_t>(TRUE));
        auto dismissals = only({"WinDismissDlg"});
        ASSERT_EQ(dismissals.size(), 1u);
        EXPECT_EQ(dismissals[0].arg("usResult"), static_cast<uintptr_t>(TRUE));
        // The icon (the second control) shows a picture; how its text reads is the platform's.
        ASSERT_EQ(texts.size(), 7u);
        texts.erase(texts.begin() + 1);
        const std::vector<std::string> expected = {"Lantorix",
                                                   " Bitmap Viewer   ",
                                                   "Version 1.0",
                                                   "Views OS/2 1.x bitmaps: 1, 4, 8, 24 bits",
                                                   "Free software; no warranty at all.",
                                                   "OK"};
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(std::string(szFileName), "");
        EXPECT_EQ(only({"WinSetWindowText"}).size(), 0u);
    }
}

// Does without the fixture: there is no window, no message loop and no run of main.
TEST(AboutDialogProcedure, EndsOnOkAndCancelAndLeavesTheRestToDefault)
{
    const HWND dlg = 0x4242;  // no such window: the calls fail, their arguments are what counts
    struct Case {
        USHORT msg;
        uintptr_t mp1;
        bool dismissed;
    };
    // The id is the low half of mp1: 0x00050001 has 1, DID_OK, there and ends the dialog despite
    // the 5 above it, while 0x00010000 has 0 there and does not. The last rows carry values that
    // would end it under WM_COMMAND, or none, in other messages.
    const Case cases[] = {
        {WM_COMMAND, DID_OK, true},   {WM_COMMAND, DID_CANCEL, true},  {WM_COMMAND, 0x00050001, true},
        {WM_COMMAND, 3, false},       {WM_COMMAND, 0x00010000, false}, {WM_CONTROL, DID_OK, false},
        {WM_CHAR, DID_CANCEL, false}, {WM_INITDLG, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "msg " << c.msg << " mp1 " << c.mp1);
        // A new recorder for each case, so the counts below cover a single message.
        lx::TraceRecorder recorder;
        MRESULT r =
            ABOUTDLGPROC(dlg, c.msg, reinterpret_cast<MPARAM>(c.mp1), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
        // The procedure's own call is recorded last, after what default processing did inside it.
        ASSERT_FALSE(recorder.entries().empty());
        const TraceEntry& e = recorder.entries().back();
        if (c.dismissed) {
            // On dismissal nothing else may be called, default processing included.
            EXPECT_EQ(recorder.entries().size(), 1u);
            EXPECT_STREQ(e.call, "WinDismissDlg");
            EXPECT_EQ(e.arg("hwndDlg"), dlg);
            EXPECT_EQ(e.arg("usResult"), static_cast<uintptr_t>(TRUE));
            EXPECT_EQ(r, nullptr);
        } else {
            EXPECT_STREQ(e.call, "WinDefDlgProc");
            EXPECT_EQ(e.arg("hwndDlg"), dlg);
            EXPECT_EQ(e.arg("msg"), c.msg);
            EXPECT_EQ(e.arg("mp1"), c.mp1);
            // The result of default processing has to be handed back unchanged.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(r), e.result);
        }
    }
}

}  // namespace
