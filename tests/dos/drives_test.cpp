// Drive mapping, the current drive and the current directory of each drive.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dos/testing.h"
#include "platform/os2.h"
#include "tests/dos/dos_test_util.h"
#include "tests/dos/host_tree.h"

namespace {

using lx::test::current_directory;
using lx::test::drive_map;

constexpr ULONG bit(char letter)
{
    return 1u << (letter - 'A');
}

class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.add("c/pics/old/");
        tree.add("c/file.bmp", "x");
        tree.add("b/art/");
        fresh();
    }
    std::string c() const { return tree.path("c"); }
    std::string b() const { return tree.path("b"); }
    void fresh() { lx::dos::reset_for_tests("C=" + c() + ";B=" + b(), tree.path("c/pics")); }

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
        EXPECT_EQ(cur.substr(cur.size() - 7), "\\C\\PICS");
    }
}

TEST_F(DrivesTest, SelectDisk)
{
    struct Row {
        USHORT drive;
        bool ok;
        std::string current;
    };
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

TEST_F(DrivesTest, LinkToOutsideTheDriveStaysInsideIt)
{
    tree.link(b(), "c/pics/away");
    ASSERT_EQ(DosChDir("away\\art", 0), 0);
    EXPECT_EQ(current_directory(), "C:\\PICS\\AWAY\\ART");
    ASSERT_EQ(DosChDir("..\\..\\..", 0), 0);
    EXPECT_EQ(current_directory(), "C:\\");
    EXPECT_NE(DosChDir("..", 0), 0);
}

}  // namespace
