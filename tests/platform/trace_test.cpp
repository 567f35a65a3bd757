// The trace switch: what a LANTORIX_TRACE value names, how a line reads each value, and what a
// traced run writes on standard error (nothing while the switch is unset).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cinttypes>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os2.h"
#include "platform/trace.h"
#include "platform/trace_format.h"
#include "tests/support/host_tree.h"
#include "tests/support/win_test.h"

namespace {

using namespace lx::trace_channel;

// Each row is parsed on its own: the returned mask must hold just the channels left on at the end,
// and the refused entries must come back in the order they have in the setting.
TEST(TraceSetting, ChannelsAndRefusedEntries)
{
    struct Row {
        const char* setting;
        unsigned channels;
        std::vector<std::string> refused;
    };
    // A leading + or - turns a channel on or off in the mask built so far: "all,-a11y" sets four
    // channels and clears one, while "-win,win" clears nothing and then sets win. Only the comma
    // separates, so "all;win" and "win dos" are refused whole. An empty entry is skipped, but a
    // lone "-" is refused, and a refused entry keeps its sign.
    const Row rows[] = {
        {"", 0, {}},
        {"win", win, {}},
        {"win,gpi,dos,a11y", all, {}},
        {"all", all, {}},
        {" Win , DOS ", win | dos, {}},  // blanks around entries, any case
        {"+gpi", gpi, {}},
        {"all,-a11y", win | gpi | dos, {}},
        {"-win,win", win, {}},  // from left to right
        {"win,,dos,", win | dos, {}},
        {"win,gpu", win, {"gpu"}},  // a refused entry changes nothing else
        {"msg,+listbox,-", 0, {"msg", "+listbox", "-"}},
        {"all;win", 0, {"all;win"}},
        {"win dos", 0, {"win dos"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting);
        std::vector<std::string> refused;
        EXPECT_EQ(lx::parse_trace_setting(r.setting, &refused), r.channels);
        EXPECT_EQ(refused, r.refused);
    }
}

TEST(TraceLine, EachValueReadsAsItsNameSays)
{
    static const char kName[] = "CAT.BMP";
    // The byte 0x82 and the line feed must come out as two-digit hex escapes, so that a traced
    // value stays on one line.
    static const char kOdd[] = "a\"b\\c\x82\n";
    // Longer than the 200 characters shown: the rest is cut and the dots stand outside the closing
    // quote. The rows hold only its address, so it must live as long as they do.
    const std::string long_text(250, 'x');
    auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    struct Row {
        const char* name;
        uintptr_t value;
        std::string text;
    };
    // The name decides how a value reads. Zero is "0" for a handle, "NULL" for a pointer and "0x0"
    // for mr. A flag that is neither 0 nor 1 shows its number, so fLock=7 is not hidden behind
    // TRUE. 0x1000 and 0x4000 are made-up addresses: under pszPathBuf, pfnWndProc and aptlPoints
    // they must be printed without being followed. The -5 goes in as a huge unsigned value and has
    // to be read back as signed.
    const Row rows[] = {
        {"hwnd", 0x10011, "0x10011"},
        {"hwndParent", HWND_DESKTOP, "HWND_DESKTOP"},
        {"hwndInsertBehind", HWND_TOP, "HWND_TOP"},
        {"hwndOwner", 0, "0"},
        {"pszFileName", at(kName), "\"CAT.BMP\""},
        {"pszText", 0, "NULL"},
        {"pszText", at(kOdd), "\"a\\\"b\\\\c\\x82\\x0a\""},
        {"pszText", at(long_text.c_str()), "\"" + std::string(200, 'x') + "\"..."},
        {"pszClass", at(WC_LISTBOX), "WC_LISTBOX"},
        {"pszClassName", at(kName), "\"CAT.BMP\""},
        {"pszPathBuf", 0x1000, "0x1000"},  // a buffer the call fills: not read
        {"msg", LM_INSERTITEM, "LM_INSERTITEM"},
        {"msg", 0x1000, "0x1000"},
        {"msgFilterFirst", 0, "0"},
        {"mp1", 0xfffe, "0xfffe"},
        {"mr", 0, "0x0"},
        {"phf", 0, "NULL"},
        {"pfnWndProc", 0x4000, "0x4000"},
        {"aptlPoints", 0x4000, "0x4000"},
        {"hps", 0x20000001, "0x20000001"},
        {"hdir", 0, "0"},
        {"rc", ERROR_FILE_NOT_FOUND, "2 (ERROR_FILE_NOT_FOUND)"},
        {"rc", 1234, "1234"},
        {"fShow", TRUE, "TRUE"},
        {"ok", FALSE, "FALSE"},
        {"fLock", 7, "0x7"},
        {"flStyle", WS_VISIBLE, "0x80000000"},
        {"fsOpenMode", 0x40, "0x40"},
        {"usAttribute", FILE_DIRECTORY, "0x10"},
        {"cbBuf", 36, "36"},
        {"x", static_cast<uintptr_t>(-5), "-5"},
        {"", 7, "7"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(lx::trace_value_text(r.name, r.value), r.text);
    }
}

TEST(TraceLine, NamesAreTheLastNamesOfTheExpressionsPassed)
{
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(lx::trace_names("hwnd, msg, mp1, mp2"), (Names{"hwnd", "msg", "mp1", "mp2"}));
    // Casts fall away, and a literal gives an empty name, not a missing one, so that names and
    // values keep the same positions.
    EXPECT_EQ(lx::trace_names("(uintptr_t)pszFileName, static_cast<ULONG>(lScans), 7, 0x10"),
              (Names{"pszFileName", "lScans", "", ""}));
    // The comma inside the call does not split: these are two expressions, the first with b as its
    // last name.
    EXPECT_EQ(lx::trace_names("f(a, b), c"), (Names{"b", "c"}));
    EXPECT_EQ(lx::trace_names(""), Names{});
}

TEST(TraceRecorder, ArgumentsByName)
{
    lx::TraceRecorder recorder;
    HWND hwndParent = 0x10011;
    USHORT idItem = 12;
    // The variables' own names matter here: arg() finds the values under the text of the
    // expressions passed.
    LX_TRACE("WinTest", 0, hwndParent, idItem);
    ASSERT_EQ(recorder.entries().size(), 1u);
    const lx::TraceEntry& e = recorder.entries()[0];
    EXPECT_EQ(e.arg("hwndParent"), 0x10011u);
    EXPECT_EQ(e.arg("idItem"), 12u);
    // An unknown name throws instead of giving 0, which a test could mistake for a real value.
    EXPECT_THROW(e.arg("hwnd"), std::out_of_range);
}

std::string hex(uintptr_t v)
{
    // Room for "0x", the 16 digits of a 64-bit value and the final zero, 19 bytes in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIxPTR, v);
    return text;
}
std::string hex(const void* p)
{
    return hex(reinterpret_cast<uintptr_t>(p));
}

// A small run: an item put into a list box, a search begun, a frame shown.
class TracedRun : public lx::test::WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        tree.add("c/pics/cat.bmp", "x");
        tree.start_in("C=c", "c");
        frame = make_std_window(&client);
        list = WinCreateWindow(client, WC_LISTBOX, nullptr, WS_VISIBLE, 0, 0, 100, 100, client, HWND_TOP, 1,
                               nullptr, nullptr);
        ASSERT_NE(list, 0u);
        idle();
    }
    void TearDown() override
    {
        // Channels and environment belong to the process, not to the fixture: tracing goes off
        // before the windows are destroyed, and the variable is removed so that no later test
        // inherits it.
        lx::set_trace_channels(0);
        unsetenv("LANTORIX_TRACE");
        if (frame) WinDestroyWindow(frame);
        WinTest::TearDown();
    }

    // Starts the trace from LANTORIX_TRACE as the program does (nullptr: unset), runs the scenario,
    // and gives what standard error got.
    std::string run(const char* setting)
    {
        if (setting)
            setenv("LANTORIX_TRACE", setting, 1);
        else
            unsetenv("LANTORIX_TRACE");
        // Capturing starts before the setting is read, because refused entries are reported at
        // that point.
        testing::internal::CaptureStderr();
        lx::trace_from_environment();
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("CAT.BMP"));
        // DosFindFirst takes the number of matches wanted here and gives back the number found, so
        // it is set anew for each run.
        count = 1;
        DosFindFirst("C:\\PICS\\*.BMP", &hdir, FILE_NORMAL, &found, sizeof found, &count, 0);
        // Of the frame made next, only what it tells assistive technology: its calls are many.
        lx::set_trace_channels(lx::trace_channels() & a11y);
        HWND other_client = 0;
        other = make_std_window(&other_client);
        lx::set_trace_channels(0);
        std::string text = testing::internal::GetCapturedStderr();
        WinDestroyWindow(other);
        DosFindClose(hdir);
        WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
        // The handle just closed must not be passed again; this value asks for a new one. `other`
        // keeps its old value for the caller to compare, though its window is gone.
        hdir = HDIR_CREATE;
        return text;
    }

    lx::test::HostTree tree;
    HWND frame = 0, client = 0, list = 0, other = 0;
    // The search line shows the addresses of hdir, count and found; as members they keep them from
    // run to run.
    HDIR hdir = HDIR_CREATE;
    USHORT count = 1;
    FILEFINDBUF found{};
};

TEST_F(TracedRun, WritesTheLinesOfTheChannelsNamedAndNothingUnset)
{
    auto lines = [](std::initializer_list<std::string> each) {
        std::string text;
        for (const std::string& line : each) text += line + "\n";
        return text;
    };
    // A line carries its call's result, so it is written when the call returns and the innermost
    // call comes first.
    const std::string w = hex(list);
    // The list box's own call, the message as its procedure got it, the program's call.
    const std::string inserted = lines({
        "win: WinInvalidateRect(hwnd=" + w + ", prcl=NULL, fIncludeChildren=FALSE) = TRUE",
        "win: sent LM_INSERTITEM(hwnd=" + w + ", mp1=0xffff, mp2=\"CAT.BMP\") = 0x0",
        "win: WinSendMsg(hwnd=" + w + ", msg=LM_INSERTITEM, mp1=0xffff, mp2=\"CAT.BMP\") = 0x0",
    });
    const std::string search = lines({
        "dos: DosFindFirst(pszFileSpec=\"C:\\\\PICS\\\\*.BMP\", phdir=" + hex(&hdir) +
            ", usAttribute=0x0, pfindbuf=" + hex(&found) + ", cbBuf=" + std::to_string(sizeof found) +
            ", pcSearch=" + hex(&count) + ", ulReserved=0) = 0 (NO_ERROR)",
    });
    const std::string refused = lines({
        "lantorix: LANTORIX_TRACE entry \"gpu\" ignored: no such channel (win, gpi, dos, a11y or all)",
    });

    EXPECT_EQ(run(nullptr), "");
    EXPECT_EQ(run(""), "");
    EXPECT_EQ(run("gpi"), "") << "nothing of the graphics services ran";
    EXPECT_EQ(run("dos"), search);
    EXPECT_EQ(run("win,gpu"), refused + inserted);
    EXPECT_EQ(run("all,-a11y"), inserted + search);
    // What the frame made afterwards told assistive technology: shown, then active.
    std::string told = run("a11y");
    // run() stores the new frame's handle in `other`, so it has to finish before the expected text
    // is built.
    EXPECT_EQ(told, lines({"a11y: shown(hwnd=" + hex(other) + ", fShown=TRUE)",
                           "a11y: activated(hwnd=" + hex(other) + ", fActive=TRUE)"}));
    EXPECT_EQ(run(nullptr), "");
}

}  // namespace
