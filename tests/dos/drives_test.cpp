// Drive mapping, the current drive and the current directory of each drive.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dos/dos_state.h"
#include "platform/dos/testing.h"
#include "platform/os2.h"
#include "tests/dos/dos_test_util.h"
#include "tests/support/host_tree.h"

namespace {

using lx::test::current_directory;
using lx::test::drive_map;

// Checks how drive letters map to host directories and how the current drive and each drive's
// directory change. The fixture builds a small host tree with directories for C and B and starts
// in c/pics. The tests then move with DosSelectDisk and DosChDir and read the result back through
// drive_map, current_directory and DosQCurDir. The current drive and directories are shared state,
// so table tests start again before each row, while the step-by-step tests depend on the order of
// their calls.
constexpr ULONG bit(char letter)
{
    // Drive A is bit 0, so bit('C') is 1 << 2 = 4. The letter must be upper case: 'c' would shift
    // by 34, past the width of the value.
    return 1u << (letter - 'A');
}

class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A trailing slash makes a directory, and a name without one makes a file. The start
        // directory c/pics has to exist before fresh() runs.
        tree.add("c/pics/old/");
        tree.add("c/file.bmp", "x");
        tree.add("b/art/");
        fresh();
    }
    std::string c() const { return tree.path("c"); }
    std::string b() const { return tree.path("b"); }
    // The start directory lies under c, so C becomes the current drive with C:\PICS as its
    // directory. Rows that expect a refusal rely on this: an unchanged state reads C:\PICS.
    void fresh() { tree.start_in("C=c;B=b", "c/pics"); }

    lx::test::HostTree tree;
};

TEST_F(DrivesTest, MappingFromTheSettingAndTheWorkingDirectory)
{
    struct Row {
        std::string setting;
        std::string cwd;
        ULONG map;
        std::string current;
    };
    // The third row starts inside both drives, and the deeper mapping wins: c/pics/old is D:\OLD,
    // not C:\PICS\OLD. A start outside every mapped drive, such as "/", gives the root of a mapped
    // one. Spaces, empty entries, lower-case letters and a trailing slash are accepted. In the
    // malformed row the first C holds against the later C=b, so the start directory b belongs to
    // no drive and the result is C:\. The last row maps E to a file, which gives no drive.
    const Row rows[] = {
        {"C=" + c() + ";B=" + b(), tree.path("c/pics"), bit('B') | bit('C'), "C:\\PICS"},
        {"B=" + b() + ";C=" + c(), "/", bit('B') | bit('C'), "B:\\"},
        {"C=" + c() + ";D=" + tree.path("c/pics"), tree.path("c/pics/old"), bit('C') | bit('D'), "D:\\OLD"},
        {" c = " + c() + " ;; b=" + b() + "/", tree.path("b/art"), bit('B') | bit('C'), "B:\\ART"},
        // malformed entries are ignored
        {"C=" + c() + ";X;1=" + b() + ";CC=" + b() + ";E=;F=" + tree.path("none") + ";C=" + b(), b(),
         bit('C'), "C:\\"},
        {"E=" + tree.path("c/file.bmp") + ";D=" + b(), "/", bit('D'), "D:\\"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting);
        lx::dos::reset_for_tests(r.setting, r.cwd);
        EXPECT_EQ(drive_map(), r.map);
        EXPECT_EQ(current_directory(), r.current);
    }
}

TEST_F(DrivesTest, WithoutSettingDriveCIsTheHostRoot)
{
    for (const std::string& setting : {std::string(), std::string("nonsense")}) {
        lx::dos::reset_for_tests(setting, "/");
        EXPECT_EQ(drive_map(), bit('C'));
        EXPECT_EQ(current_directory(), "C:\\");
        lx::dos::reset_for_tests(setting, tree.path("c/pics"));
        std::string cur = current_directory();
        EXPECT_EQ(cur.substr(0, 3), "C:\\");
        // The host path above the tree is not fixed, so only the two ends are compared: "C:\" in
        // front and the 7 characters "\C\PICS" behind.
        EXPECT_EQ(cur.substr(cur.size() - 7), "\\C\\PICS");
    }
}

// The service's reset lets go of every file, search and memory block, and the next call reads the
// mapping again from the environment.
TEST_F(DrivesTest, ResetStateReleasesEverythingAndReadsTheSettingAgain)
{
    tree.add("b/art/sun.bmp", "sun");
    // One file, one search and one memory block are taken under the old mapping, so that each can
    // be shown to be gone after the reset.
    HFILE hf = 0;
    USHORT action = 0;
    ASSERT_EQ(
        DosOpen("C:\\FILE.BMP", &hf, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, 0),
        NO_ERROR);
    HDIR hdir = HDIR_CREATE;
    USHORT count = 1;
    FILEFINDBUF found;
    ASSERT_EQ(DosFindFirst("C:\\PICS\\*", &hdir, FILE_DIRECTORY, &found, sizeof found, &count, 0), NO_ERROR);
    SEL sel = 0;
    ASSERT_EQ(DosAllocHuge(1, 0, &sel, 0, 0), NO_ERROR);

    // Only B is mapped now, so a map that still held C would show that the old setting was kept.
    ASSERT_EQ(setenv("LANTORIX_DRIVES", ("B=" + b()).c_str(), 1), 0);
    lx::dos::reset_state();

    char byte = 0;
    USHORT got = 0;
    EXPECT_EQ(DosRead(hf, &byte, 1, &got), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFindNext(hdir, &found, sizeof found, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(MAKEP(sel, 0), nullptr);
    EXPECT_EQ(drive_map(), bit('B'));
    EXPECT_EQ(current_directory(), "B:\\");
    // The relative name resolves from B:\, so this reads b/art/sun.bmp through the new mapping.
    EXPECT_EQ(lx::test::file_contents("ART\\SUN.BMP"), "sun");
    // The environment outlives this test, so the variable is removed before the state is set up
    // again.
    unsetenv("LANTORIX_DRIVES");
    fresh();
}

TEST_F(DrivesTest, SelectDisk)
{
    struct Row {
        USHORT drive;
        bool ok;
        std::string current;
    };
    // Drives count from 1 here: 2 is B and 3 is C. Zero is refused, although DosQCurDir accepts it
    // for the current drive. 4 would be D, which is not mapped, and 27 lies past Z. A refused
    // number leaves drive and directory as they were.
    const Row rows[] = {{2, true, "B:\\"},      {3, true, "C:\\PICS"},   {0, false, "C:\\PICS"},
                        {4, false, "C:\\PICS"}, {27, false, "C:\\PICS"}, {0xFFC1, false, "C:\\PICS"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.drive);
        fresh();
        EXPECT_EQ(DosSelectDisk(r.drive) == 0, r.ok);
        EXPECT_EQ(current_directory(), r.current);
    }
}

TEST_F(DrivesTest, EachDriveKeepsItsDirectory)
{
    ASSERT_EQ(DosSelectDisk(2), 0);
    ASSERT_EQ(DosChDir("ART", 0), 0);
    ASSERT_EQ(DosSelectDisk(3), 0);
    EXPECT_EQ(current_directory(), "C:\\PICS");
    ASSERT_EQ(DosChDir("b:\\", 0), 0);  // another drive's directory; the current drive stays
    EXPECT_EQ(current_directory(), "C:\\PICS");
    ASSERT_EQ(DosSelectDisk(2), 0);
    // B was left in ART before, so the root here proves that the change made while C was current
    // reached B.
    EXPECT_EQ(current_directory(), "B:\\");
}

TEST_F(DrivesTest, QueryCurrentDirectoryLengths)
{
    ASSERT_EQ(DosChDir("old", 0), 0);  // "PICS\OLD": 8 characters and the terminator
    struct Row {
        USHORT drive;
        USHORT length;
        bool ok;
        const char* text;
    };
    // A length of 9 is an exact fit. With 8 the call fails but still leaves 7 characters and a
    // terminator, and with 1 only the terminator. B stands at its root, which reads as an empty
    // text without a backslash. Drive 4 is not mapped, and a null text means that the buffer's
    // contents are not compared.
    const Row rows[] = {{0, 64, true, "PICS\\OLD"}, {3, 9, true, "PICS\\OLD"}, {0, 8, false, "PICS\\OL"},
                        {0, 1, false, ""},          {2, 64, true, ""},         {4, 64, false, nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.length);
        char buf[80];
        std::memset(buf, '#', sizeof buf);
        USHORT cb = r.length;
        EXPECT_EQ(DosQCurDir(r.drive, buf, &cb) == 0, r.ok);
        if (r.text) {
            EXPECT_STREQ(buf, r.text);
        }
        // Nothing may be written past the length given, even when the call fails. The bound is
        // r.length because cb is passed by pointer and may change.
        for (size_t i = r.length; i < sizeof buf; ++i) ASSERT_EQ(buf[i], '#') << i;
    }
    USHORT cb = 64;
    EXPECT_NE(DosQCurDir(0, nullptr, &cb), 0);
    EXPECT_NE(DosQCurDisk(nullptr, nullptr), 0);
}

TEST_F(DrivesTest, ChangeDirectory)
{
    struct Row {
        const char* path;
        bool ok;
        const char* current;
    };
    // Relative paths start from C:\PICS; case and the kind of slash make no difference. "o*" is
    // refused although OLD would match it, and "\file.bmp" because it is a file. The last row goes
    // from OLD to PICS to the root and then above it: it must fail there, even though its final
    // "pics" would name a real directory if the climb stopped at the root.
    const Row rows[] = {
        {"old", true, "C:\\PICS\\OLD"},
        {"OLD", true, "C:\\PICS\\OLD"},
        {"old\\", true, "C:\\PICS\\OLD"},
        {".", true, "C:\\PICS"},
        {"..", true, "C:\\"},
        {"old\\..\\old", true, "C:\\PICS\\OLD"},
        {"\\", true, "C:\\"},
        {"/", true, "C:\\"},
        {"\\pics\\old", true, "C:\\PICS\\OLD"},
        {"/pics/old", true, "C:\\PICS\\OLD"},
        {"c:\\pics", true, "C:\\PICS"},
        {"none", false, "C:\\PICS"},
        {"\\pics\\none", false, "C:\\PICS"},
        {"\\file.bmp", false, "C:\\PICS"},
        {"o*", false, "C:\\PICS"},
        {"", false, "C:\\PICS"},
        {"q:\\", false, "C:\\PICS"},
        // no path climbs above the drive's root
        {"..\\..", false, "C:\\PICS"},
        {"\\..", false, "C:\\PICS"},
        {"old\\..\\..\\..\\pics", false, "C:\\PICS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        fresh();
        EXPECT_EQ(DosChDir(r.path, 0) == 0, r.ok);
        EXPECT_EQ(current_directory(), r.current);
    }
    EXPECT_NE(DosChDir(nullptr, 0), 0);
}

// Four directories of 12 characters make a drive form of 51; below them names of 10, 11 and 12
// characters make 62, 63 and 64, the last one more than a directory query of 64 bytes holds.
constexpr char kFour[] = "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4";
// The same four directories in the form current_directory returns: upper case, with backslashes.
const std::string kFourDos = "DDDDDDDD.DD1\\DDDDDDDD.DD2\\DDDDDDDD.DD3\\DDDDDDDD.DD4";

TEST_F(DrivesTest, CurrentDirectoryAlwaysFitsTheQuery)
{
    const std::string four = std::string("c/") + kFour;
    for (const char* dir : {"/eeeeee.e62/", "/eeeeeee.e63/", "/eeeeeeee.e64/deeper/", "/A Long Host Name/"})
        tree.add(four + dir);
    const std::string at_four = "C:\\" + kFourDos;
    struct Row {
        std::string path;
        bool ok;
        std::string current;
    };
    // A path may pass through the 64-character directory if it ends higher up: with ".." it ends
    // at 51. The long host name has 16 characters and would make 68, but its alias ALON~### has 8,
    // so the form is 51 + 1 + 8 = 60 and fits.
    const Row rows[] = {
        {"\\" + kFourDos + "\\eeeeee.e62", true, at_four + "\\EEEEEE.E62"},
        {"\\" + kFourDos + "\\eeeeeee.e63", true, at_four + "\\EEEEEEE.E63"},
        {"\\" + kFourDos + "\\eeeeeeee.e64", false, "C:\\PICS"},
        {"\\" + kFourDos + "\\eeeeeeee.e64\\deeper", false, "C:\\PICS"},
        // only where the path ends counts; an alias counts with its own length
        {"\\" + kFourDos + "\\eeeeeeee.e64\\..", true, at_four},
        {"\\" + kFourDos + "\\A Long Host Name", true, at_four + "\\ALON~###"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        fresh();
        EXPECT_EQ(DosChDir(r.path.c_str(), 0) == 0, r.ok);
        // The last three characters of an alias are a hash, so the expected text marks them with
        // '#'. Rows without '#' must match exactly.
        EXPECT_TRUE(lx::test::like(r.current, current_directory())) << current_directory();
    }

    // The 63 characters come back whole from a query of 64 bytes.
    fresh();
    ASSERT_EQ(DosChDir(("\\" + kFourDos + "\\eeeeeee.e63").c_str(), 0), 0);
    char buf[64];
    USHORT cb = sizeof buf;
    EXPECT_EQ(DosQCurDir(0, buf, &cb), 0);
    EXPECT_EQ(strlen(buf), 63u);
    // From the too deep directory's parent, by its plain name, and on another drive than the current.
    ASSERT_EQ(DosChDir("..", 0), 0);
    // The name alone is short; what counts is the whole form it would lead to, 51 + 1 + 12 = 64.
    EXPECT_NE(DosChDir("eeeeeeee.e64", 0), 0);
    ASSERT_EQ(DosSelectDisk(2), 0);
    EXPECT_NE(DosChDir(("c:\\" + kFourDos + "\\eeeeeeee.e64").c_str(), 0), 0);
    ASSERT_EQ(DosSelectDisk(3), 0);
    // Neither refused change moved C from the directory reached by "..".
    EXPECT_EQ(current_directory(), at_four);
}

TEST_F(DrivesTest, CurrentDirectoryKeepsItsNamesWhenACaseTwinAppears)
{
    // "a" then four directories then 9 characters: 63, the most a query returns.
    tree.add(std::string("c/a/") + kFour + "/eeeee.e63/");
    ASSERT_EQ(DosChDir(("\\a\\" + kFourDos + "\\eeeee.e63").c_str(), 0), 0);
    const std::string current = "C:\\A\\" + kFourDos + "\\EEEEE.E63";
    EXPECT_EQ(current_directory(), current);
    // A case twin of "a" would turn both into aliases, and the form into 67 characters; "a" keeps
    // the name it was shown under, and the twin gets an alias.
    tree.add("c/A/");
    // With A~### in place of A the form would grow by four, 63 + 4 = 67, and no longer fit a
    // 64-byte query.
    EXPECT_EQ(current_directory(), current);
    ASSERT_EQ(DosChDir("..", 0), 0);
    EXPECT_EQ(current_directory(), "C:\\A\\" + kFourDos);
    // The two files differ only in content, which tells which host directory a DOS name reaches.
    tree.add("c/a/x.bmp", "a");
    tree.add("c/A/x.bmp", "A");
    EXPECT_EQ(lx::test::file_contents("\\A\\X.BMP"), "a");
    HDIR hdir = HDIR_SYSTEM;
    USHORT count = 1;
    FILEFINDBUF buf;
    // The plain name A does not match "A~*", so the search delivers the twin's alias, which then
    // has to open the twin's own file.
    ASSERT_EQ(DosFindFirst("\\A~*", &hdir, FILE_DIRECTORY, &buf, sizeof buf, &count, 0), 0);
    EXPECT_TRUE(lx::test::like("A~###", buf.achName)) << buf.achName;
    EXPECT_EQ(lx::test::file_contents(std::string("\\") + buf.achName + "\\X.BMP"), "A");
}

TEST_F(DrivesTest, WorkingDirectoryTooDeepStartsAtItsDeepestAncestorThatFits)
{
    const std::string four = std::string("c/") + kFour;
    tree.add(four + "/eeeeeee.e63/");
    tree.add(four + "/eeeeeeee.e64/deeper/");
    const std::string at_four = "C:\\" + kFourDos;
    // The last start directory would take 51 + 1 + 12 + 1 + 6 = 71 characters. Its parent still
    // takes 64, so the start moves up two levels to the one with 51.
    const std::pair<std::string, std::string> rows[] = {
        {four + "/eeeeeee.e63", at_four + "\\EEEEEEE.E63"},
        {four + "/eeeeeeee.e64", at_four},
        {four + "/eeeeeeee.e64/deeper", at_four},
    };
    for (const auto& [cwd, current] : rows) {
        SCOPED_TRACE(cwd);
        tree.start_in("B=b;C=c", cwd);
        EXPECT_EQ(current_directory(), current);
    }
}

TEST_F(DrivesTest, LinkToOutsideTheDriveStaysInsideIt)
{
    tree.link(b(), "c/pics/away");
    ASSERT_EQ(DosChDir("away\\art", 0), 0);
    EXPECT_EQ(current_directory(), "C:\\PICS\\AWAY\\ART");
    // Each ".." takes one name off the DOS path: ART, AWAY, PICS. Following the link's target on
    // the host instead would climb out of b and never come back to C's root.
    ASSERT_EQ(DosChDir("..\\..\\..", 0), 0);
    EXPECT_EQ(current_directory(), "C:\\");
    EXPECT_NE(DosChDir("..", 0), 0);
}

}  // namespace
