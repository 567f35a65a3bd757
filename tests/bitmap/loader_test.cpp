/*
 * Runs LoadBitmapFile on files written to a temporary drive C: and checks the bitmap it returns,
 * the platform calls it makes and what it releases. A test writes or names a file, sets up a
 * TraceRecorder where the calls matter, loads, and then compares the trace. Some tests use the
 * recorder's on_call hook to step in between two calls of the loader and provoke a failure. The
 * presentation space hpsMemory is shared with the fixture: a successful load leaves its bitmap
 * selected there, and Keep hands that bitmap over for deletion at teardown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/bitmap/loader_fixture.h"
#include "tests/support/bitmap_file.h"

using lx::test::BitmapSpec;
using lx::test::LoaderTest;
using lx::test::Os2Bitmap;

namespace {

// 62 bytes: 26 of headers and three rows of 12, with no palette. The colours differ from pel to
// pel, from 0x102030 at x = 0, y = 0 to 0x4080c2 at x = 3, y = 2.
std::vector<BYTE> SmallBitmap()
{
    return Os2Bitmap(BitmapSpec{4, 3, 24, {}, [](int x, int y) { return uint32_t(0x102030 * (x + 1) + y); }});
}

// rfind with position 0 matches only at the start of a name, so "Gpi" finds every Gpi call; an
// empty result means none was made.
std::vector<std::string> CallsNamed(const lx::TraceRecorder& recorder, const std::string& prefix)
{
    std::vector<std::string> calls;
    for (const std::string& call : recorder.calls())
        if (call.rfind(prefix, 0) == 0) calls.push_back(call);
    return calls;
}

// Equality and the stream operator below let EXPECT_EQ compare whole lists of reads and print them
// readably.
struct Read {
    USHORT segment, offset, count;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r)
{
    return os << "{" << r.segment << ", " << r.offset << ", " << r.count << "}";
}

}  // namespace

// A read count is 16 bits wide, so up to 65,535 bytes go in one read. From 65,536 on, the file is
// read in pieces of 32,768, two to a segment, with the remainder last: 65,537 bytes end with a
// single byte in segment 1.
TEST_F(LoaderTest, ReadsTheFileByTheReadPlan)
{
    struct PlanCase {
        ULONG cbFile;
        std::vector<Read> reads;  // segment, offset in it, count
    };
    const std::vector<PlanCase> cases = {
        {32768, {{0, 0, 32768}}},
        {65535, {{0, 0, 65535}}},
        {65536, {{0, 0, 32768}, {0, 32768, 32768}}},
        {65537, {{0, 0, 32768}, {0, 32768, 32768}, {1, 0, 1}}},
        {196608,
         {{0, 0, 32768},
          {0, 32768, 32768},
          {1, 0, 32768},
          {1, 32768, 32768},
          {2, 0, 32768},
          {2, 32768, 32768}}},
    };
    for (const PlanCase& c : cases) {
        std::vector<BYTE> file = SmallBitmap();
        // The filler after the 62 bytes of bitmap changes only the file's length; trailing bytes
        // do not stop a load.
        file.resize(c.cbFile, 0xee);
        WriteFile("PLAN.BMP", file);

        // The selector and shift are read through the loader's own out arguments as the calls
        // return, and each read's destination is matched against the segment it should go to.
        lx::TraceRecorder recorder;
        SEL sel = 0;
        USHORT shift = 0;
        std::vector<Read> reads;
        recorder.on_call = [&](const lx::TraceEntry& e) {
            std::string call = e.call;
            if (call == "DosAllocHuge") {
                // Whole segments and the bytes left over: 65,537 asks for 1 and 1, 196,608 for 3
                // and 0.
                EXPECT_EQ(e.args[0], c.cbFile >> 16);
                EXPECT_EQ(e.args[1], c.cbFile & 0xffff);
                sel = *reinterpret_cast<SEL*>(e.args[2]);
            }
            if (call == "DosGetHugeShift") shift = *reinterpret_cast<USHORT*>(e.args[0]);
            if (call == "DosRead") {
                USHORT count = USHORT(e.args[2]);
                bool matched = false;
                // Segment n of the block has the selector sel + (n << shift), so with a shift of 3
                // segment 2 is sel + 16. The bound is inclusive to reach a partly filled last
                // segment.
                for (USHORT segment = 0; segment <= (c.cbFile >> 16) && !matched; ++segment)
                    for (USHORT offset : {USHORT{0}, USHORT{32768}})
                        if (reinterpret_cast<uintptr_t>(MAKEP(SEL(sel + (segment << shift)), offset)) ==
                            e.args[1]) {
                            reads.push_back(Read{segment, offset, count});
                            matched = true;
                            break;
                        }
                EXPECT_TRUE(matched) << "a read into no segment start or middle";
            }
        };
        HBITMAP hbm = LoadBitmapFile(hpsMemory);
        EXPECT_NE(hbm, 0u) << c.cbFile;
        EXPECT_EQ(reads, c.reads) << c.cbFile;
        ExpectReleased(recorder, hbm);
        Keep(hbm);
    }
}

TEST_F(LoaderTest, MakesTheCallsInTheirOrder)
{
    WriteFile("ORDER.BMP", SmallBitmap());
    lx::TraceRecorder recorder;
    HBITMAP hbm = LoadBitmapFile(hpsMemory);
    ASSERT_NE(hbm, 0u);
    const std::vector<std::string> expected = {
        "DosOpen",         "DosQFileInfo", "DosAllocHuge",
        "DosGetHugeShift", "DosRead",      "GpiQueryDeviceBitmapFormats",
        "GpiCreateBitmap", "GpiSetBitmap", "GpiSetBitmapBits",
        "DosFreeSeg",      "DosClose"};
    // The whole list is compared, so an extra call fails the test as well as a missing or
    // misplaced one. The indices 0 and 8 used below rely on this order.
    EXPECT_EQ(recorder.calls(), expected);
    const lx::TraceEntry& open = recorder.entries()[0];
    EXPECT_EQ(open.args[5], 0x0001u);  // open if it exists, fail if new
    EXPECT_EQ(open.args[6], 0x0040u);  // deny none, read only
    const lx::TraceEntry& bits = recorder.entries()[8];
    // The bits are set from row 0, for 3 rows, and the result is the number of rows set; it has to
    // equal the bitmap's height.
    EXPECT_EQ(bits.args[1], 0u);
    EXPECT_EQ(bits.args[2], 3u);
    EXPECT_EQ(bits.result, 3u);
    BITMAPINFOHEADER query{};
    EXPECT_TRUE(GpiQueryBitmapParameters(hbm, &query));
    EXPECT_EQ(query.cx, 4);
    EXPECT_EQ(query.cy, 3);
    ExpectReleased(recorder, hbm);
    Keep(hbm);
}

TEST_F(LoaderTest, AMissingNameOpensNothing)
{
    Name("NONE.BMP");
    lx::TraceRecorder recorder;
    EXPECT_EQ(LoadBitmapFile(hpsMemory), 0u);
    // A failed open leaves no handle, so not even DosClose may follow.
    EXPECT_EQ(recorder.calls(), std::vector<std::string>{"DosOpen"});
}

TEST_F(LoaderTest, AFileThatShrinksAfterItsLengthWasTakenFails)
{
    std::vector<BYTE> file = SmallBitmap();
    // Longer than 65,535, so that the loader needs several reads: 32,768, 32,768 and 4,464.
    file.resize(70000, 0);
    WriteFile("SHRINK.BMP", file);
    lx::TraceRecorder recorder;
    recorder.on_call = [&](const lx::TraceEntry& e) {
        if (std::string(e.call) == "DosQFileInfo") {
            // By now the loader has been told 70,000. With 65,000 left, the second read gets only
            // 32,232 of its 32,768 bytes, and the load must fail instead of using a partly filled
            // block.
            ASSERT_EQ(truncate(HostPath("SHRINK.BMP").c_str(), 65000), 0);
        }
    };
    EXPECT_EQ(LoadBitmapFile(hpsMemory), 0u);
    EXPECT_TRUE(CallsNamed(recorder, "Gpi").empty());
    EXPECT_EQ(recorder.calls().back(), "DosClose");
    ExpectReleased(recorder, 0);
}

TEST_F(LoaderTest, AZeroByteFileFails)
{
    WriteFile("EMPTY.BMP", {});
    lx::TraceRecorder recorder;
    EXPECT_EQ(LoadBitmapFile(hpsMemory), 0u);
    // The length alone must settle it: nothing is read and no bitmap is attempted.
    EXPECT_TRUE(CallsNamed(recorder, "DosRead").empty());
    EXPECT_TRUE(CallsNamed(recorder, "Gpi").empty());
    ExpectReleased(recorder, 0);
}

TEST_F(LoaderTest, ARowCountFailureDeselectsAndDeletesTheNewBitmap)
{
    WriteFile("ROWS.BMP", SmallBitmap());
    lx::TraceRecorder recorder;
    // Taking the new bitmap out of the PS as soon as it is selected leaves the bit setting with no
    // bitmap, so it sets no rows.
    bool taken = false;
    recorder.on_call = [&](const lx::TraceEntry& e) {
        // Only the first selection of a real bitmap counts. The flag is set before the nested
        // GpiSetBitmap, so that call cannot set off the hook again.
        if (std::string(e.call) == "GpiSetBitmap" && e.args[1] != 0 && !taken) {
            taken = true;
            GpiSetBitmap(hpsMemory, 0);
        }
    };
    EXPECT_EQ(LoadBitmapFile(hpsMemory), 0u);
    std::vector<std::string> calls = recorder.calls();
    // Deselecting has to come before deleting, because a selected bitmap cannot be deleted; the
    // block and the file follow in that order.
    const std::vector<std::string> tail = {"GpiSetBitmapBits", "GpiSetBitmap", "GpiDeleteBitmap",
                                           "DosFreeSeg", "DosClose"};
    ASSERT_GE(calls.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()), tail);
    const auto& entries = recorder.entries();
    // Counted from the end, entry 4 is the GpiSetBitmap of the tail above and entry 3 the
    // GpiDeleteBitmap, which must have succeeded.
    EXPECT_EQ(entries[entries.size() - 4].args[1], 0u);  // no bitmap selected
    EXPECT_EQ(entries[entries.size() - 3].result, uintptr_t{TRUE});
    ExpectReleased(recorder, 0);
    // GpiSetBitmap returns the bitmap selected before, so 0 shows that the failed one did not stay
    // behind.
    EXPECT_EQ(GpiSetBitmap(hpsMemory, 0), 0u);
}

TEST_F(LoaderTest, MalformedFilesAreRefusedWithEverythingReleased)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(LX_FIXTURES_DIR "/malformed"))
        files.push_back(entry.path());
    // Without a minimum, an empty directory would let the test pass with hardly anything tried.
    ASSERT_GE(files.size(), 10u);
    // Made here rather than committed: cy times the row size wraps at 32 bits to what the file holds.
    std::vector<BYTE> wrap(26 + 131072, 0);
    // Little-endian fields: pel offset 26, header length 12, cx 65,535, cy 0x5556 = 21,846, one
    // plane, 24 bits. A row takes 196,608 bytes, and 21,846 rows come to 2^32 + 131,072.
    wrap[10] = 26, wrap[14] = 12, wrap[18] = 0xff, wrap[19] = 0xff, wrap[20] = 0x56, wrap[21] = 0x55,
    wrap[22] = 1, wrap[24] = 24;

    WriteFile("KEEP.BMP", SmallBitmap());
    // A good bitmap is loaded first, so that each refusal can be shown to leave the earlier
    // selection alone.
    HBITMAP previous = LoadBitmapFile(hpsMemory);
    ASSERT_NE(previous, 0u);
    Keep(previous);
    auto expect_refused = [&](const std::string& what, const std::vector<BYTE>& bytes) {
        WriteFile("BAD.BMP", bytes);
        lx::TraceRecorder recorder;
        EXPECT_EQ(LoadBitmapFile(hpsMemory), 0u) << what;
        ExpectReleased(recorder, 0);
        // Refused before a bitmap exists: the one selected before stays selected.
        EXPECT_EQ(GpiSetBitmap(hpsMemory, previous), previous) << what;
        // Files with a zero width or height get as far as one GpiCreateBitmap; the others must be
        // refused before it. The cases are told apart by file name, so a new zero-sized fixture
        // needs one of these words in its name.
        bool zero_sized =
            what.find("width-0") != std::string::npos || what.find("height-0") != std::string::npos;
        EXPECT_EQ(CallsNamed(recorder, "GpiCreateBitmap").size(), zero_sized ? 1u : 0u) << what;
    };
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        expect_refused(path.filename().string(), std::vector<BYTE>(std::istreambuf_iterator<char>(in), {}));
    }
    expect_refused("wrapping row product", wrap);
}

TEST_F(LoaderTest, TwoLoadsInARowEachGiveANewBitmap)
{
    WriteFile("ONE.BMP", SmallBitmap());
    HBITMAP first = LoadBitmapFile(hpsMemory);
    HBITMAP second = LoadBitmapFile(hpsMemory);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(GpiSetBitmap(hpsMemory, second), second);  // the second is selected
    BITMAPINFOHEADER query{};
    EXPECT_TRUE(GpiQueryBitmapParameters(first, &query));  // the first still exists
    // Deletion works only because selecting the second bitmap took this one out. It is not passed
    // to Keep, which would delete it twice.
    EXPECT_TRUE(GpiDeleteBitmap(first));                   // and is no longer selected
    Keep(second);
}

TEST_F(LoaderTest, AShortHeaderFileStaysUnchangedOnDisk)
{
    std::vector<BYTE> file = lx::test::ShortHeader(SmallBitmap());
    WriteFile("SHORT.BMP", file);
    HBITMAP hbm = LoadBitmapFile(hpsMemory);
    EXPECT_NE(hbm, 0u);
    Keep(hbm);
    std::ifstream in(HostPath("SHORT.BMP"), std::ios::binary);
    // Whatever the loader does with a short header in memory, the bytes on disk must be those
    // written.
    EXPECT_EQ(std::vector<BYTE>(std::istreambuf_iterator<char>(in), {}), file);
}

TEST_F(LoaderTest, WidthsOf32768AndMoreLoad)
{
    struct Wide {
        uint16_t cx, cy, bits;
    };
    // Both widths are negative when taken as signed 16-bit numbers. A row of the second is 120,000
    // bytes long, more than one 64 KB segment holds.
    for (const Wide& w : {Wide{65535, 2, 1}, Wide{40000, 3, 24}}) {
        auto pel = [&](int x, int y) {
            return w.bits == 1 ? uint32_t((x + y) % 3 == 0) : uint32_t(x * 977 + y);
        };
        WriteFile("WIDE.BMP", Os2Bitmap(BitmapSpec{w.cx, w.cy, w.bits, {0x0000ff, 0xff0000}, pel}));
        HBITMAP hbm = LoadBitmapFile(hpsMemory);
        ASSERT_NE(hbm, 0u) << w.cx;
        std::vector<uint32_t> pels = Pels(hbm);
        ASSERT_EQ(pels.size(), size_t(w.cx) * w.cy);
        // The columns checked are both edges and the two sides of 32,768, where a signed 16-bit x
        // would change sign.
        for (int y = 0; y < w.cy; ++y)
            for (int x : {0, 1, 32767, 32768, w.cx - 2, w.cx - 1}) {
                // One-bit pels go through the palette, 1 to red and 0 to blue. The 24-bit formula
                // grows past 24 bits at large x, so only its low 24 are compared.
                uint32_t expected =
                    w.bits == 1 ? (pel(x, y) ? 0xff0000u : 0x0000ffu) : (pel(x, y) & 0xffffffu);
                // The picture function counts y from the bottom row while Pels starts at the top,
                // hence the reversed row index.
                EXPECT_EQ(pels[size_t(w.cy - 1 - y) * w.cx + x], expected) << w.cx << " at " << x << "," << y;
            }
        Keep(hbm);
    }
}
