// The Open-file dialog while another program changes the directory it shows: whatever happens
// between the lists being filled and Enter, the picture is the file the list showed, or the window
// is erased and the title names no file. Never another file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/lantorix.h"
#include "filesel/opendlg.h"
#include "platform/dos/names.h"
#include "tests/dos/dos_test_util.h"
#include "tests/dos/failing_reads.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/host_tree.h"

namespace {

using namespace lx::test;

const Dialog kOpenDialog{IDD_OPEN, OPENDLGPROC};

// How the user opens the picked entry once the other program has done its part.
enum class How {
    EnterInTheList,  // the file was clicked in the file list; Enter there
    TypeItsName,     // its name typed into the entry field; Enter
    EnterDirectory,  // the directory was picked in the directory list: double-click, then X.BMP
};

struct OutsideCase {
    const char* what;
    std::vector<std::string> tree;  // paths below c/; a file holds its own path
    const char* cwd;                // below c/
    std::string pick;               // the file or directory (with '/') the user picks, below c/
    std::function<void(const HostTree&)> outside;
    How how;
    std::string picture;  // what the file opened holds; "" for none
};

void PrintTo(const OutsideCase& c, std::ostream* os)
{
    *os << c.what;
}

const std::vector<std::string> kShots = colliding("Screenshot %05d.bmp", 2);
const std::vector<std::string> kTrips = colliding("Trip %05d", 2);
const std::string kFour = "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4";

// A directory whose reads fail after 8 of its 20 files until the other program's part is done.
std::vector<std::string> Many()
{
    std::vector<std::string> files;
    for (int i = 0; i < 20; ++i) files.push_back("many/F" + std::to_string(10 + i) + ".BMP");
    return files;
}

const OutsideCase kOutsideCases[] = {
    {"a newcomer whose alias is the picked file's, sorting first",
     {"shots/" + kShots[1]},
     "shots",
     "shots/" + kShots[1],
     [](const HostTree& t) { t.add("c/shots/" + kShots[0], "newcomer"); },
     How::EnterInTheList,
     "shots/" + kShots[1]},
    {"the other file of a colliding pair goes",
     {"shots/" + kShots[0], "shots/" + kShots[1]},
     "shots",
     "shots/" + kShots[1],
     [](const HostTree& t) { std::filesystem::remove(t.path("c/shots/" + kShots[0])); },
     How::EnterInTheList,
     "shots/" + kShots[1]},
    {"the picked file of a colliding pair goes: its name opens nothing, not the other",
     {"shots/" + kShots[0], "shots/" + kShots[1]},
     "shots",
     "shots/" + kShots[0],
     [](const HostTree& t) { std::filesystem::remove(t.path("c/shots/" + kShots[0])); },
     How::TypeItsName,
     ""},
    {"a case twin of the picked file appears",
     {"pics/pic.bmp"},
     "pics",
     "pics/pic.bmp",
     [](const HostTree& t) { t.add("c/pics/PIC.BMP", "twin"); },
     How::EnterInTheList,
     "pics/pic.bmp"},
    {"the picked file is saved over by an editor",
     {"pics/pic.bmp"},
     "pics",
     "pics/pic.bmp",
     [](const HostTree& t) {
         t.add("c/pics/pic.tmp", "saved");
         std::filesystem::rename(t.path("c/pics/pic.tmp"), t.path("c/pics/pic.bmp"));
     },
     How::EnterInTheList,
     "saved"},
    {"a newcomer directory whose alias is the picked directory's, sorting first",
     {"trips/" + kTrips[1] + "/x.bmp"},
     "trips",
     "trips/" + kTrips[1] + "/",
     [](const HostTree& t) { t.add("c/trips/" + kTrips[0] + "/x.bmp", "newcomer"); },
     How::EnterDirectory,
     "trips/" + kTrips[1] + "/x.bmp"},
    {"a case twin of a current directory of 63 characters appears",
     {kFour + "/x.bmp", kFour + "/eeeeeee.e63/x.bmp"},
     "dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/eeeeeee.e63",
     kFour + "/eeeeeee.e63/x.bmp",
     [](const HostTree& t) { t.add("c/" + kFour + "/EEEEEEE.E63/"); },
     How::EnterInTheList,
     kFour + "/eeeeeee.e63/x.bmp"},
    {"the current directory is renamed",
     {"pics/x.bmp"},
     "pics",
     "pics/x.bmp",
     [](const HostTree& t) { std::filesystem::rename(t.path("c/pics"), t.path("c/photos")); },
     How::EnterInTheList,
     "pics/x.bmp"},
    {"the current directory is removed",
     {"pics/x.bmp"},
     "pics",
     "pics/x.bmp",
     [](const HostTree& t) { std::filesystem::remove_all(t.path("c/pics")); },
     How::EnterInTheList,
     ""},
    {"a read of the directory failed part way; a name beyond it is typed once reads work again", Many(),
     "many",
     "",  // picked among the files the failed read did not reach
     [](const HostTree&) { stop_failing_reads(); }, How::TypeItsName, "?"},
};

class OutsideChanges : public DialogTest, public testing::WithParamInterface<OutsideCase> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const std::string& p : GetParam().tree) tree.add("c/" + p, p);
        tree.start_in("C=c", std::string("c/") + GetParam().cwd);
        szFileName[0] = '\0';
    }
    void TearDown() override
    {
        stop_failing_reads();
        DialogTest::TearDown();
    }
    HostTree tree;
};

// The listed name of the host entry `pick`, found by what it opens.
std::string ListedName(HWND dlg, const std::string& pick)
{
    bool directory = pick.back() == '/';
    for (const std::string& name : list_items(dlg, directory ? IDC_DIRLIST : IDC_FILELIST)) {
        if (directory ? file_contents(name + "\\X.BMP") == pick + "x.bmp" : file_contents(name) == pick)
            return name;
    }
    ADD_FAILURE() << pick << " is not listed";
    return {};
}

TEST_P(OutsideChanges, ThePictureIsTheListedFileOrNone)
{
    const OutsideCase& c = GetParam();
    std::string pick = c.pick, picture = c.picture;
    if (pick.empty()) {
        date_back(tree.path("c/many"));
        fail_reads_of(tree.path("c/many"), 8);
    }

    std::string name;
    std::vector<Step> steps;
    steps.push_back(Check([&](HWND dlg) {
        if (pick.empty()) {
            // What the user knows of a file beyond the failure: its name, from elsewhere.
            std::vector<std::string> read = names_read_before_failing();
            for (const std::string& p : c.tree) {
                std::string host = p.substr(p.rfind('/') + 1);
                if (std::find(read.begin(), read.end(), host) == read.end()) {
                    name = host;
                    picture = p;
                    break;
                }
            }
            EXPECT_EQ(list_items(dlg, IDC_FILELIST).size(), 8u);
        } else {
            name = ListedName(dlg, pick);
        }
        if (c.how == How::EnterInTheList) click_item(dlg, IDC_FILELIST, name);
    }));
    steps.push_back(Check([&](HWND) { c.outside(tree); }));
    switch (c.how) {
        case How::EnterInTheList:
            steps.push_back(Press(VK_ENTER));
            break;
        case How::TypeItsName:
            steps.push_back(Focus(IDC_FILENAME));
            steps.push_back(Check([&](HWND) { type_text(name); }));
            steps.push_back(Press(VK_ENTER));
            break;
        case How::EnterDirectory:
            steps.push_back(Check([&](HWND dlg) { double_click_item(dlg, IDC_DIRLIST, name); }));
            steps.push_back(DoubleClickItem(IDC_FILELIST, "X.BMP"));
            break;
    }
    ASSERT_EQ(run(steps, {}, kOpenDialog), TRUE);
    EXPECT_NE(std::string(szFileName), "");
    EXPECT_EQ(file_contents(szFileName), picture) << szFileName;
}

INSTANTIATE_TEST_SUITE_P(Dialog, OutsideChanges, testing::ValuesIn(kOutsideCases));

}  // namespace
