// The Open command from the viewer window's File > Open...: the real dialog, loader and painting,
// the dialog driven by the shared driver as a person would, and the platform calls recorded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/lantorix.h"
#include "platform/dos/testing.h"
#include "platform/gpi/packed_pels.h"
#include "platform/release_at_wait.h"
#include "platform/resources.h"
#include "platform/trace.h"
#include "platform/win/pointer.h"
#include "platform/win/timer.h"
#include "shell/client.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/host_tree.h"

namespace {

using lx::test::Step;
using Answer = std::vector<Step>;

// The user's answer to the dialog, once it shows what WM_INITDLG filled in.
Answer Cancel()
{
    return {lx::test::Press(VK_ESC)};
}

// The name typed into the Filename field, which has the focus, and Enter.
Answer TypeAndOpen(std::string name)
{
    return {lx::test::TypeText(name), lx::test::Press(VK_NEWLINE)};
}

// Enter in the file list: in a directory without bitmaps this ends the dialog with TRUE and leaves
// szFileName as it was.
Answer EnterInFileList()
{
    return {lx::test::Focus(IDC_FILELIST), lx::test::Press(VK_ENTER)};
}

bool BitmapExists(HBITMAP hbm)
{
    BITMAPINFOHEADER header{12, 0, 0, 0, 0};
    return hbm != 0 && GpiQueryBitmapParameters(hbm, &header);
}

class OpenCommandTest : public lx::test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        static bool registered = [] {
            hab = WinInitialize(0);
            WinCreateMsgQueue(hab, 0);
            return WinRegisterClass(hab, szClientClass, CLIENTWNDPROC, CS_SIZEREDRAW, 0) != 0;
        }();
        ASSERT_TRUE(registered);
        tree.add("c/pics/red.bmp", lx::test::Os2Bitmap24(4, 2, 0xff0000));
        tree.add("c/pics/blue.bmp", lx::test::Os2Bitmap24(3, 3, 0x0000ff));
        tree.add("c/pics/broken.bmp", "BM this is no bitmap");
        tree.add("c/empty/");
        tree.start_in("C=c", "c/pics");
        std::memset(szFileName, 0, sizeof szFileName);
        hbmCurrent = 0;
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        frame =
            WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, szClientClass, "Lantorix", 0, 0, 0, &client);
        ASSERT_NE(frame, 0u);
        ASSERT_NE(hpsMemory, 0u);
        WinSetWindowPos(frame, HWND_TOP, 50, 50, 320, 240, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        Settle();
    }
    void TearDown() override
    {
        if (frame) WinDestroyWindow(frame);
        Settle();
        DialogTest::TearDown();
    }

    // File > Open... answered by `answer`; returns the platform calls made after the dialog, until
    // the window has painted again (while the dialog runs, the window paints what it showed).
    std::vector<std::string> Open(Answer answer)
    {
        lx::TraceRecorder recorder;
        title_set = false;
        recorder.on_call = [&](const lx::TraceEntry& e) {
            if (!std::strcmp(e.call, "DosOpen")) pointer_during_load = lx::win::current_pointer_shape();
            if (!std::strcmp(e.call, "WinSetWindowText") && e.arg("hwnd") == frame) title_set = true;
            if (on_call) on_call(e);
        };
        drive([&] { WinSendMsg(client, WM_COMMAND, MPFROMSHORT(IDM_OPEN), MPFROM2SHORT(CMDSRC_MENU, 0)); },
              std::move(answer), recorder);
        Settle();
        std::vector<std::string> calls = recorder.calls();
        auto dialog = std::find(calls.rbegin(), calls.rend(), "WinDlgBox");
        return std::vector<std::string>(dialog.base(), calls.end());
    }
    void Settle()
    {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    }
    // Runs the message loop until it has waited once for input, as an idle program does.
    void WaitOnce()
    {
        const USHORT kTimer = 77;
        lx::win::start_timer(client, kTimer, 1);
        QMSG qmsg;
        while (WinGetMsg(hab, &qmsg, 0, 0, 0) && qmsg.msg != WM_TIMER) WinDispatchMsg(hab, &qmsg);
        lx::win::stop_timer(client, kTimer);
    }
    std::string Title() const
    {
        CHAR szTitle[256] = {};
        WinQueryWindowText(frame, sizeof szTitle, szTitle);
        return szTitle;
    }
    static bool Called(const std::vector<std::string>& calls, const char* name)
    {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }

    lx::test::HostTree tree;
    HWND frame = 0, client = 0;
    SHORT pointer_during_load = 0;
    bool title_set = false;
    std::function<void(const lx::TraceEntry&)> on_call;
};

enum class Shown { None, Before, New };

struct OpenCase {
    const char* what;
    const char* before;  // typed into a first Open, or nullptr
    const char* dir;     // made current before the Open under test, or nullptr
    Answer answer;
    std::string title;
    Shown shown;
    bool loads;
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.what;
}

const OpenCase kOpenCases[] = {
    {"cancelling changes nothing", "red.bmp", nullptr, Cancel(), "C:\\PICS\\RED.BMP", Shown::Before, false},
    {"success with an empty szFileName changes nothing", nullptr, "\\EMPTY", EnterInFileList(), "Lantorix",
     Shown::None, false},
    {"success that leaves szFileName loads that name again", "red.bmp", "\\EMPTY", EnterInFileList(),
     "C:\\PICS\\RED.BMP", Shown::New, true},
    {"a first load", nullptr, nullptr, TypeAndOpen("red.bmp"), "C:\\PICS\\RED.BMP", Shown::New, true},
    {"a second load replaces the first bitmap", "red.bmp", nullptr, TypeAndOpen("blue.bmp"),
     "C:\\PICS\\BLUE.BMP", Shown::New, true},
    {"a file that is not there: the title names it, nothing shown", "red.bmp", nullptr,
     TypeAndOpen("none.bmp"), "C:\\PICS\\NONE.BMP", Shown::None, true},
    {"a file that is no bitmap: the title names it, nothing shown", "red.bmp", nullptr,
     TypeAndOpen("broken.bmp"), "C:\\PICS\\BROKEN.BMP", Shown::None, true},
    {"a failed load with nothing shown before", nullptr, nullptr, TypeAndOpen("broken.bmp"),
     "C:\\PICS\\BROKEN.BMP", Shown::None, true},
};

class OpenCommand : public OpenCommandTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenCommand, TitleBitmapAndPaint)
{
    const OpenCase& c = GetParam();
    if (c.before) Open(TypeAndOpen(c.before));
    HBITMAP hbmBefore = hbmCurrent;
    ASSERT_EQ(hbmBefore != 0, c.before != nullptr);
    if (c.dir) {
        ASSERT_EQ(DosChDir(c.dir, 0L), NO_ERROR);
    }
    pointer_during_load = 0;

    std::vector<std::string> calls = Open(c.answer);

    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(Called(calls, "DosOpen"), c.loads);
    EXPECT_EQ(title_set, c.loads);
    switch (c.shown) {
        case Shown::None:
            EXPECT_EQ(hbmCurrent, 0u);
            break;
        case Shown::Before:
            EXPECT_EQ(hbmCurrent, hbmBefore);
            break;
        case Shown::New:
            EXPECT_NE(hbmCurrent, 0u);
            EXPECT_NE(hbmCurrent, hbmBefore);
            break;
    }
    // Only the bitmap on display is alive.
    EXPECT_EQ(BitmapExists(hbmCurrent), hbmCurrent != 0);
    if (hbmBefore && hbmBefore != hbmCurrent) {
        EXPECT_FALSE(BitmapExists(hbmBefore));
    }
    if (c.loads) {
        EXPECT_EQ(pointer_during_load, SPTR_WAIT);
        EXPECT_TRUE(Called(calls, "WinInvalidateRect"));
        // The paint that follows shows the new bitmap or erases the window.
        EXPECT_EQ(Called(calls, "GpiBitBlt"), hbmCurrent != 0);
        EXPECT_TRUE(Called(calls, "GpiErase") || hbmCurrent != 0);
    }
    EXPECT_EQ(lx::win::current_pointer_shape(), SPTR_ARROW);
}

INSTANTIATE_TEST_SUITE_P(Open, OpenCommand, testing::ValuesIn(kOpenCases));

// A load that fails after the loader has selected its new bitmap (the bits do not all go in)
// has already taken the bitmap on display out of hpsMemory: it is deleted at once.
TEST_F(OpenCommandTest, FailureAfterTheLoadersSelectionReleasesTheBitmapShownBefore)
{
    Open(TypeAndOpen("red.bmp"));
    HBITMAP hbmBefore = hbmCurrent;
    ASSERT_TRUE(BitmapExists(hbmBefore));

    // When the loader has selected its bitmap, a one-row bitmap takes its place: the bit setting
    // then sets one row of three, and the loader gives up.
    HBITMAP hbmDecoy = 0;
    bool inside = false, selected_decoy = false;
    on_call = [&](const lx::TraceEntry& e) {
        if (inside || selected_decoy || e.result == 0) return;
        inside = true;
        if (!std::strcmp(e.call, "GpiCreateBitmap")) {
            BITMAPINFOHEADER one_row{12, 3, 1, 1, 32};
            hbmDecoy = GpiCreateBitmap(hpsMemory, &one_row, 0, nullptr, nullptr);
        } else if (!std::strcmp(e.call, "GpiSetBitmap") && hbmDecoy && e.arg("hbm") != 0 &&
                   e.arg("hbm") != hbmDecoy) {
            GpiSetBitmap(hpsMemory, hbmDecoy);
            selected_decoy = true;
        }
        inside = false;
    };
    std::vector<std::string> calls = Open(TypeAndOpen("blue.bmp"));
    on_call = nullptr;

    ASSERT_TRUE(selected_decoy);
    EXPECT_EQ(hbmCurrent, 0u);
    EXPECT_FALSE(BitmapExists(hbmBefore));
    EXPECT_EQ(Title(), "C:\\PICS\\BLUE.BMP");
    EXPECT_TRUE(Called(calls, "GpiErase"));
    EXPECT_TRUE(GpiDeleteBitmap(hbmDecoy));  // the loader deselected it; it is ours
}

// Resident memory of this process in bytes.
size_t Resident()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// A load leaves the memory that it and the Open command free (the file's block, the bitmap that
// the new one replaces) for the next wait for input: it is still resident when the new picture is
// painted, and back with the host once the program has waited, leaving the bitmap on display.
TEST_F(OpenCommandTest, MemoryFreedByALoadIsBackAfterTheNextWait)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer keeps memory of its own resident for every worker thread";
#endif
    const uint16_t side = 2048;
    const size_t bitmap = lx::gpi::packed_stride(side) * side, block = size_t{side} * side * 3;
    tree.add("c/pics/first.bmp", lx::test::Os2Bitmap24(side, side, 0x102030));
    tree.add("c/pics/second.bmp", lx::test::Os2Bitmap24(side, side, 0x405060));
    Open(TypeAndOpen("first.bmp"));
    ASSERT_NE(hbmCurrent, 0u);
    WaitOnce();
    EXPECT_EQ(lx::bytes_waiting_for_release(), 0u);
    size_t before = Resident();

    Open(TypeAndOpen("second.bmp"));
    ASSERT_NE(hbmCurrent, 0u);
    EXPECT_GE(lx::bytes_waiting_for_release(), bitmap + block);
    EXPECT_GE(Resident(), before + (bitmap + block) * 9 / 10);
    WaitOnce();
    EXPECT_EQ(lx::bytes_waiting_for_release(), 0u);
    EXPECT_LT(Resident(), before + block / 4);
}

// A dialog that cannot be built (WinDlgBox gives DID_ERROR) chose nothing: the name left in
// szFileName, for instance by the command line, is not loaded.
TEST_F(OpenCommandTest, ADialogThatCannotBeBuiltChangesNothing)
{
    std::span<const uint8_t> original = lx::find_resource(RT_DIALOG, IDD_OPEN);
    static const uint8_t kBroken[] = {0x10, 0x00, 0x00, 0x00, 0x52, 0x03, 0x0e, 0x00};
    lx::ResourceEntry broken{RT_DIALOG, IDD_OPEN, kBroken, sizeof kBroken};
    lx::add_resources(std::span(&broken, 1));
    std::strcpy(szFileName, "C:\\PICS\\RED.BMP");

    std::vector<std::string> calls = Open({});  // no dialog to answer

    lx::ResourceEntry restored{RT_DIALOG, IDD_OPEN, original.data(), original.size()};
    lx::add_resources(std::span(&restored, 1));
    EXPECT_FALSE(Called(calls, "DosOpen"));
    EXPECT_EQ(hbmCurrent, 0u);
    EXPECT_EQ(Title(), "Lantorix");
}

}  // namespace
