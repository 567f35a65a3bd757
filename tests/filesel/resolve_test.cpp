#include "filesel/resolve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dos/names.h"
#include "platform/dos/testing.h"
#include "tests/support/host_tree.h"

namespace {

constexpr char kSentinel = '#';

enum class Out { Untouched, PrefixOnly, Text };

struct Example {
    std::string input;
    USHORT result;
    Out kind;
    std::string output;
    std::string current_after;
};

// Drive C holds PICS and PICS\OLD (current: C:\PICS); drive B, at its root, holds ART; no Q.
class ResolveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.add("c/pics/old/");
        tree.add("b/art/");
        fresh();
    }
    // The drives and the working directory that each example starts from.
    void fresh() { lx::dos::reset_for_tests(setting_, cwd_); }
    void start_from(std::string setting, std::string cwd)
    {
        setting_ = std::move(setting);
        cwd_ = std::move(cwd);
    }

    // Runs the resolver on a copy of `input` with an output buffer of 80 bytes followed by
    // sentinel bytes that must survive.
    USHORT resolve(const std::string& input)
    {
        std::memset(out, kSentinel, sizeof out);
        std::memset(in, 0, sizeof in);
        std::memcpy(in, input.data(), input.size());
        return ResolveFileName(out, in);
    }
    bool untouched_from(size_t from) const
    {
        for (size_t i = from; i < sizeof out; ++i) {
            if (out[i] != kSentinel) return false;
        }
        return true;
    }
    void expect_output(Out kind, const std::string& text) const
    {
        switch (kind) {
            case Out::Untouched:
                EXPECT_TRUE(untouched_from(0));
                break;
            case Out::PrefixOnly:
                EXPECT_EQ(std::string(out, 3), text);
                EXPECT_TRUE(untouched_from(3));
                break;
            case Out::Text:
                ASSERT_LT(strnlen(out, 80), 80u);
                EXPECT_EQ(std::string(out), text);
                EXPECT_TRUE(untouched_from(80));
                break;
        }
    }

    // Each example from a fresh state: its result, its output and what is current afterwards.
    template <size_t N>
    void check(const Example (&examples)[N])
    {
        for (const Example& e : examples) {
            SCOPED_TRACE("input \"" + e.input + "\"");
            fresh();
            EXPECT_EQ(resolve(e.input), e.result);
            expect_output(e.kind, e.output);
            EXPECT_EQ(lx::test::current_directory(), e.current_after);
        }
    }

    lx::test::HostTree tree;
    std::string setting_ = tree.drives("C=c;B=b");
    std::string cwd_ = tree.path("c/pics");
    char out[96];
    char in[256];
};

TEST_F(ResolveTest, WorkedExamples)
{
    const Example examples[] = {
        {"", RESOLVE_NO_FILE, Out::Untouched, "", "C:\\PICS"},
        {"b:", RESOLVE_NO_FILE, Out::PrefixOnly, "B:\\", "B:\\"},
        {"q:x.bmp", RESOLVE_FAILED, Out::Untouched, "", "C:\\PICS"},
        {"cat.bmp", RESOLVE_FILE, Out::Text, "C:\\PICS\\CAT.BMP", "C:\\PICS"},
        {"old", RESOLVE_NO_FILE, Out::PrefixOnly, "C:\\", "C:\\PICS\\OLD"},
        {"averylongname.bmp", RESOLVE_FAILED, Out::Text, "C:\\PICS", "C:\\PICS"},
        {"\\", RESOLVE_NO_FILE, Out::PrefixOnly, "C:\\", "C:\\"},
        {"\\cat.bmp", RESOLVE_FILE, Out::Text, "C:\\CAT.BMP", "C:\\"},
        {"\\pics", RESOLVE_FILE, Out::Text, "C:\\PICS", "C:\\"},
        {"old\\", RESOLVE_NO_FILE, Out::Text, "C:\\PICS\\OLD", "C:\\PICS\\OLD"},
        {"old\\dog.bmp", RESOLVE_FILE, Out::Text, "C:\\PICS\\OLD\\DOG.BMP", "C:\\PICS\\OLD"},
        {"none\\dog.bmp", RESOLVE_FAILED, Out::PrefixOnly, "C:\\", "C:\\PICS"},
        {"b:\\art\\x.bmp", RESOLVE_FILE, Out::Text, "B:\\ART\\X.BMP", "B:\\ART"},
    };
    check(examples);
}

TEST_F(ResolveTest, Edges)
{
    const Example examples[] = {
        // 12 characters pass and 13 are refused, on the plain path and behind a directory
        {"abcdefgh.bmp", RESOLVE_FILE, Out::Text, "C:\\PICS\\ABCDEFGH.BMP", "C:\\PICS"},
        {"abcdefghi.bmp", RESOLVE_FAILED, Out::Text, "C:\\PICS", "C:\\PICS"},
        {"old\\abcdefgh.bmp", RESOLVE_FILE, Out::Text, "C:\\PICS\\OLD\\ABCDEFGH.BMP", "C:\\PICS\\OLD"},
        {"old\\abcdefghi.bmp", RESOLVE_FAILED, Out::Text, "C:\\PICS\\OLD", "C:\\PICS\\OLD"},
        // only a to z are upper-cased
        {"caf\x82.bmp", RESOLVE_FILE, Out::Text, "C:\\PICS\\CAF\x82.BMP", "C:\\PICS"},
        // ".." below the root is a directory change; at the root it is a plain file name
        {"..", RESOLVE_NO_FILE, Out::PrefixOnly, "C:\\", "C:\\"},
        {"\\..", RESOLVE_FILE, Out::Text, "C:\\..", "C:\\"},
        {"c:..\\..", RESOLVE_FILE, Out::Text, "C:\\..", "C:\\"},
        // no path climbs above the drive's root
        {"..\\..\\x.bmp", RESOLVE_FAILED, Out::PrefixOnly, "C:\\", "C:\\PICS"},
        {"*.bmp", RESOLVE_FILE, Out::Text, "C:\\PICS\\*.BMP", "C:\\PICS"},
        {"b:\\", RESOLVE_NO_FILE, Out::PrefixOnly, "B:\\", "B:\\"},
        {"1:x.bmp", RESOLVE_FAILED, Out::Untouched, "", "C:\\PICS"},
        {"\xc1:x.bmp", RESOLVE_FAILED, Out::Untouched, "", "C:\\PICS"},
        // a refused directory part leaves the selected drive selected
        {"b:none\\x.bmp", RESOLVE_FAILED, Out::PrefixOnly, "B:\\", "B:\\"},
    };
    check(examples);
}

TEST_F(ResolveTest, DotDotAtTheRootIsAFileName)
{
    tree.start_in("C=c", "c");
    EXPECT_EQ(resolve(".."), RESOLVE_FILE);
    expect_output(Out::Text, "C:\\..");
}

TEST_F(ResolveTest, InputIsUpperCasedAndCutAtItsLastBackslash)
{
    EXPECT_EQ(resolve("old\\dog.bmp"), RESOLVE_FILE);
    EXPECT_STREQ(in, "OLD");
    EXPECT_STREQ(in + 4, "DOG.BMP");

    fresh();
    EXPECT_EQ(resolve("b:cat.bmp"), RESOLVE_FILE);
    EXPECT_STREQ(in, "B:CAT.BMP");
}

// Four directories of 12 characters and one of 11: a directory form of 3 + 63 characters.
constexpr const char* kDeep = "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/dddddddd.dd";

TEST_F(ResolveTest, LongestFullPathFillsTheBuffer)
{
    tree.add(std::string("c/") + kDeep + "/");
    tree.start_in("C=c", std::string("c/") + kDeep);
    EXPECT_EQ(resolve("abcdefgh.bmp"), RESOLVE_FILE);
    EXPECT_EQ(strlen(out), 79u);
    EXPECT_EQ(out[79], '\0');
    EXPECT_TRUE(untouched_from(80));
}

TEST_F(ResolveTest, DirectoryTooDeepForTheQueryIsNeverEntered)
{
    // DDDDDDDD.DDX beside the last directory of kDeep would make a drive form of 64 characters;
    // started below it, its parent is current.
    tree.add(std::string("c/") + kDeep + "x/deeper/");
    start_from(tree.drives("C=c"), tree.path(std::string("c/") + kDeep + "x/deeper"));
    const std::string parent = "C:\\DDDDDDDD.DD1\\DDDDDDDD.DD2\\DDDDDDDD.DD3\\DDDDDDDD.DD4";
    const Example examples[] = {
        {"abcdefgh.bmp", RESOLVE_FILE, Out::Text, parent + "\\ABCDEFGH.BMP", parent},
        // a plain name that the directory change refuses is a file name, as ever
        {"dddddddd.ddx", RESOLVE_FILE, Out::Text, parent + "\\DDDDDDDD.DDX", parent},
        {"dddddddd.ddx\\", RESOLVE_FAILED, Out::PrefixOnly, "C:\\", parent},
        {"dddddddd.ddx\\abcdefgh.bmp", RESOLVE_FAILED, Out::PrefixOnly, "C:\\", parent},
        {"dddddddd.ddx\\deeper\\", RESOLVE_FAILED, Out::PrefixOnly, "C:\\", parent},
        {parent.substr(2) + "\\dddddddd.ddx\\x.bmp", RESOLVE_FAILED, Out::PrefixOnly, "C:\\", parent},
    };
    check(examples);
}

TEST_F(ResolveTest, NameInTheRootMustFitTheBuffer)
{
    const std::string fits(76, 'N');
    EXPECT_EQ(resolve("\\" + fits), RESOLVE_FILE);
    EXPECT_EQ(std::string(out), "C:\\" + fits);
    EXPECT_TRUE(untouched_from(80));

    fresh();
    EXPECT_EQ(resolve("\\" + fits + "N"), RESOLVE_FAILED);
    expect_output(Out::PrefixOnly, "C:\\");
    EXPECT_EQ(lx::test::current_directory(), "C:\\");

    fresh();
    EXPECT_EQ(resolve("\\" + std::string(200, 'N')), RESOLVE_FAILED);
    EXPECT_TRUE(untouched_from(3));
}

// Host names by what a typed name reaches: any directory by its host name, a file by its host name
// only within 12 characters (except right behind a leading backslash), and every entry by its alias.
TEST_F(ResolveTest, WhichHostNamesATypedNameReaches)
{
    // Each file holds its own host name.
    for (const char* host : {"c/pics/my cat.bmp", "c/pics/Screenshot 00491.bmp", "c/pics/My Pictures/x.bmp",
                             "c/Screenshot 00491.bmp"})
        tree.add(host, host);
    const std::string shot_alias = lx::dos::make_alias("Screenshot 00491.bmp", 0);
    const std::string dir_alias = lx::dos::make_alias("My Pictures", 0);
    struct Row {
        std::string input;
        USHORT result;
        const char* opens;  // the file that the output names; "" for none
        std::string current_after;
    };
    const Row rows[] = {
        {"my cat.bmp", RESOLVE_FILE, "c/pics/my cat.bmp", "C:\\PICS"},
        {"Screenshot 00491.bmp", RESOLVE_FAILED, "", "C:\\PICS"},
        {shot_alias, RESOLVE_FILE, "c/pics/Screenshot 00491.bmp", "C:\\PICS"},
        {"\\Screenshot 00491.bmp", RESOLVE_FILE, "c/Screenshot 00491.bmp", "C:\\"},
        {"my pictures", RESOLVE_NO_FILE, "", "C:\\PICS\\" + dir_alias},
        {"My Pictures\\x.bmp", RESOLVE_FILE, "c/pics/My Pictures/x.bmp", "C:\\PICS\\" + dir_alias},
        {dir_alias + "\\x.bmp", RESOLVE_FILE, "c/pics/My Pictures/x.bmp", "C:\\PICS\\" + dir_alias},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("input \"" + r.input + "\"");
        fresh();
        EXPECT_EQ(resolve(r.input), r.result);
        EXPECT_EQ(r.result == RESOLVE_FILE ? lx::test::file_contents(out) : "", r.opens);
        EXPECT_EQ(lx::test::current_directory(), r.current_after);
    }
}

}  // namespace
