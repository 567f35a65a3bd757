// The Open-file dialog at the limits of its buffers and lists: directories around the depth that
// the directory query can return, and a directory of more names than a list box holds. Whatever
// the way there, the current-directory text and every path opened name the file the list showed.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "common/lantorix.h"
#include "filesel/opendlg.h"
#include "filesel/resolve.h"
#include "platform/dos/host_args.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/host_tree.h"

namespace {

using namespace lx::test;

const Dialog kOpenDialog{IDD_OPEN, OPENDLGPROC};

// Four directories of 12 characters make a drive form of 51 (kFour); below them names of 10, 11
// and 12 characters make 62, 63 and 64. Each directory holds X.BMP, the deeper ones ONLY.BMP too;
// every file holds its directory's tag and its name.
constexpr char kFour[] = "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4";
const std::string kFourDos = R"(C:\DDDDDDDD.DD1\DDDDDDDD.DD2\DDDDDDDD.DD3\DDDDDDDD.DD4)";

struct DepthCase {
    const char* what;
    const char* cwd;                 // the working directory at start, below c/
    const char* host_argument;       // below c/, put into the drive form as the start-up does
    std::string argument;            // resolved as main does, before the dialog
    std::vector<Step> browse;        // steps that reach the directory shown
    std::string curdir;              // IDC_CURDIR then
    const char* tag;                 // the tag of that directory's files
    std::vector<std::string> files;  // IDC_FILELIST then
};

// A name in a directory given in the drive form; at the root the prefix has the backslash.
std::string PathIn(const std::string& dir, const std::string& name)
{
    return dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

void ResolveArgument(std::string arg)
{
    std::vector<char> in(arg.begin(), arg.end());
    in.push_back('\0');
    ResolveFileName(szFileName, in.data());
}

class DeepDirectories : public DialogTest, public testing::WithParamInterface<DepthCase> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        const std::string four = std::string("c/") + kFour;
        const std::pair<std::string, std::string> dirs[] = {{"c", "root"},
                                                            {four, "51"},
                                                            {four + "/eeeeee.e62", "62"},
                                                            {four + "/eeeeeee.e63", "63"},
                                                            {four + "/eeeeeeee.e64", "64"}};
        for (const auto& [dir, tag] : dirs) {
            tree.add(dir + "/x.bmp", tag + " X.BMP");
            if (dir.find("/e") != std::string::npos) tree.add(dir + "/only.bmp", tag + " ONLY.BMP");
        }
        tree.add(four + "/eeeeeeee.e64/deeper/");
        szFileName[0] = '\0';
    }
    HostTree tree;
};

const DepthCase kDepthCases[] = {
    {"a directory of 62 characters is entered",
     kFour,
     nullptr,
     "",
     {DoubleClickItem(IDC_DIRLIST, "EEEEEE.E62")},
     kFourDos + "\\EEEEEE.E62",
     "62",
     {"ONLY.BMP", "X.BMP"}},
    {"a directory of 63 characters is entered",
     kFour,
     nullptr,
     "",
     {DoubleClickItem(IDC_DIRLIST, "EEEEEEE.E63")},
     kFourDos + "\\EEEEEEE.E63",
     "63",
     {"ONLY.BMP", "X.BMP"}},
    {"a directory of 64 characters is refused and the lists stay",
     kFour,
     nullptr,
     "",
     {DoubleClickItem(IDC_DIRLIST, "EEEEEEEE.E64")},
     kFourDos,
     "51",
     {"X.BMP"}},
    {"a typed path through it is refused with the alarm",
     kFour,
     nullptr,
     "",
     {TypeText("eeeeeeee.e64\\only.bmp"), Press(VK_ENTER),
      Check([](HWND dlg) { EXPECT_EQ(window_text(item(dlg, IDC_FILENAME)), "eeeeeeee.e64\\only.bmp"); })},
     kFourDos,
     "51",
     {"X.BMP"}},
    {"started in it, its parent is current",
     "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/eeeeeeee.e64",
     nullptr,
     "",
     {},
     kFourDos,
     "51",
     {"X.BMP"}},
    {"started below it, the deepest directory that fits is current",
     "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/eeeeeeee.e64/deeper",
     nullptr,
     "",
     {},
     kFourDos,
     "51",
     {"X.BMP"}},
    {"a host path argument naming it is refused; the start stays",
     "",
     "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/eeeeeeee.e64",
     "",
     {},
     "C:\\",
     "root",
     {"X.BMP"}},
    {"a drive-form argument naming a file in it is refused",
     "",
     nullptr,
     kFourDos + "\\EEEEEEEE.E64\\ONLY.BMP",
     {},
     "C:\\",
     "root",
     {"X.BMP"}},
    {"a host path argument naming the directory of 63 starts the dialog in it",
     "",
     "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/eeeeeee.e63",
     "",
     {},
     kFourDos + "\\EEEEEEE.E63",
     "63",
     {"ONLY.BMP", "X.BMP"}},
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.what;
}

TEST_P(DeepDirectories, EveryPathOpenedNamesTheListedFile)
{
    const DepthCase& c = GetParam();
    tree.start_in("C=c", std::string("c/") + c.cwd);
    std::string argument = c.argument;
    if (c.host_argument) {
        auto form = lx::dos::drive_form_of_argument(tree.path(std::string("c/") + c.host_argument));
        ASSERT_TRUE(form);
        argument = *form;
    }
    if (!argument.empty()) ResolveArgument(argument);

    std::vector<Step> steps = c.browse;
    steps.push_back(Check([&c](HWND dlg) {
        EXPECT_EQ(window_text(item(dlg, IDC_CURDIR)), c.curdir);
        EXPECT_EQ(list_items(dlg, IDC_FILELIST), c.files);
        // Every listed name resolves, as Enter on it would, to that file in that directory.
        for (const std::string& name : list_items(dlg, IDC_FILELIST)) {
            CHAR szOut[80], szIn[80];
            strcpy(szIn, name.c_str());
            EXPECT_EQ(ResolveFileName(szOut, szIn), RESOLVE_FILE);
            EXPECT_EQ(std::string(szOut), PathIn(c.curdir, name));
            EXPECT_EQ(file_contents(szOut), std::string(c.tag) + " " + name);
        }
    }));
    steps.push_back(DoubleClickItem(IDC_FILELIST, "X.BMP"));
    EXPECT_EQ(run(steps, {}, kOpenDialog), TRUE);
    EXPECT_EQ(std::string(szFileName), PathIn(c.curdir, "X.BMP"));
    EXPECT_EQ(file_contents(szFileName), std::string(c.tag) + " X.BMP");
}

INSTANTIATE_TEST_SUITE_P(Depths, DeepDirectories, testing::ValuesIn(kDepthCases));

// A directory of 40,000 bitmaps: the file list keeps the first 32,767 names, End and Enter open the
// last of them, and a name beyond them is still opened by typing it.
class LongList : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        tree.add("c/many/");
        for (int i = 0; i < 40000; ++i) {
            char name[16];
            snprintf(name, sizeof name, "A%05d.BMP", i);
            tree.add(std::string("c/many/") + name);
        }
        tree.start_in("C=c", "c/many");
    }
    HostTree tree;
};

TEST_F(LongList, EndAndEnterOpenTheLastNameTheListShows)
{
    std::string last;
    Step look = Check([&last](HWND dlg) {
        std::vector<std::string> files = list_items(dlg, IDC_FILELIST);
        ASSERT_EQ(files.size(), 32767u);
        EXPECT_EQ(files.front(), "A00000.BMP");
        last = files.back();
    });
    EXPECT_EQ(run({look, Focus(IDC_FILELIST), Press(VK_END), Press(VK_ENTER)}, {}, kOpenDialog), TRUE);
    EXPECT_EQ(last, "A32766.BMP");
    EXPECT_EQ(std::string(szFileName), "C:\\MANY\\" + last);

    EXPECT_EQ(run({TypeText("a39999.bmp"), Press(VK_ENTER)}, {}, kOpenDialog), TRUE);
    EXPECT_STREQ(szFileName, "C:\\MANY\\A39999.BMP");
}

}  // namespace
