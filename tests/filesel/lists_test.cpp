/*
 * Fills the directory and file lists of a test window from small host trees and compares what they
 * show with what is expected. Each case builds its tree, maps drive letters onto parts of it and
 * sets the working directory; only then are the two fill functions called, since they work from
 * that state. A second fixture does the same for hidden and read-only entries, computing the alias
 * names it expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/lantorix.h"
#include "filesel/lists.h"
#include "platform/dos/names.h"
#include "platform/dos/testing.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/host_tree.h"
#include "tests/support/lists_window.h"

namespace {

using Names = std::vector<std::string>;

// With drives "C=c" the tree's c/ is the root of C:, so a cwd of "c/pics" is expected back as
// C:\PICS in curdir. dirs holds drives and directories together, as the one list box shows them.
struct ListsCase {
    const char* what;
    std::vector<std::string_view> tree;  // host paths below the tree; a trailing '/' makes a directory
    const char* drives;                  // letters and their roots below the tree, as "A=a;C=c"
    const char* cwd;                     // host working directory below the tree
    const char* curdir;
    Names dirs;
    Names files;
};

// Found by googletest through argument-dependent lookup, so a failing case is reported by its
// description instead of as raw bytes.
void PrintTo(const ListsCase& c, std::ostream* os)
{
    *os << c.what;
}

using lx::test::item;
using lx::test::list_items;
using lx::test::window_text;

class ListsWindowTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a window.
    void SetUp() override { ASSERT_TRUE(lists.made()); }
    lx::test::ListsWindow lists;
    // Initialised from lists, so it must stay declared after it.
    HWND client = lists.hwnd();
};

class ListsTest : public ListsWindowTest, public testing::WithParamInterface<ListsCase> {};

TEST_P(ListsTest, FillsCurrentDirectoryDrivesDirectoriesAndFiles)
{
    const ListsCase& c = GetParam();
    lx::test::HostTree tree;
    for (std::string_view p : c.tree) tree.add(p);
    tree.start_in(c.drives, c.cwd);

    // Each call begins by emptying its list, so a second pair gives the same lists.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        CHAR szBuffer[80];
        // The drive form of the current directory goes to this buffer as well as to IDC_CURDIR;
        // both are compared below.
        FillDirectoryList(client, szBuffer);
        FillFileList(client);
        EXPECT_STREQ(szBuffer, c.curdir);
        EXPECT_EQ(window_text(item(client, IDC_CURDIR)), c.curdir);
        EXPECT_EQ(list_items(client, IDC_DIRLIST), c.dirs);
        EXPECT_EQ(list_items(client, IDC_FILELIST), c.files);
    }
}

const ListsCase kListsCases[] = {
    {"the example: drives first, then .. and the sorted directories; the sorted files",
     {"a/", "b/", "c/pics/old/", "c/pics/new/", "c/pics/dog.bmp", "c/pics/cat.bmp", "c/pics/notes.txt"},
     "A=a;B=b;C=c",
     "c/pics",
     "C:\\PICS",
     {" A:", " B:", " C:", "..", "NEW", "OLD"},
     {"CAT.BMP", "DOG.BMP"}},
    {"at the root: the prefix alone, no ..",
     {"c/sky/", "c/sea.bmp"},
     "C=c",
     "c",
     "C:\\",
     {" C:", "SKY"},
     {"SEA.BMP"}},
    {"a directory named like a bitmap is a directory only",
     {"c/x.bmp/", "c/y.bmp"},
     "C=c",
     "c",
     "C:\\",
     {" C:", "X.BMP"},
     {"Y.BMP"}},
    {"no bitmap files: an empty file list; the deep directory in the text",
     {"c/one/two/three/readme.txt", "c/one/two/three/a.bm", "c/one/two/three/bmp", "c/one/two/three/c.bmq"},
     "C=c",
     "c/one/two/three",
     "C:\\ONE\\TWO\\THREE",
     {" C:", ".."},
     {}},
    {"drives in letter order whatever the order of the mapping; absent drives have no entry",
     {"z/", "d/", "c/"},
     "Z=z;C=c;D=d",
     "d",
     "D:\\",
     {" C:", " D:", " Z:"},
     {}},
    {"sorted by the list's collation, whatever the order of the directory",
     {"c/zeta.bmp", "c/a1.bmp", "c/a.bmp", "c/b_2.bmp", "c/_u.bmp", "c/9.bmp", "c/m/", "c/_d/", "c/0/"},
     "C=c",
     "c",
     "C:\\",
     {" C:", "0", "M", "_D"},
     {"9.BMP", "A.BMP", "A1.BMP", "B_2.BMP", "ZETA.BMP", "_U.BMP"}},
};

INSTANTIATE_TEST_SUITE_P(Lists, ListsTest, testing::ValuesIn(kListsCases));

class ListsAttributesTest : public ListsWindowTest {};

TEST_F(ListsAttributesTest, HiddenAndReadOnlyEntriesAreListed)
{
    lx::test::HostTree tree;
    tree.add({"c/pics/.attic/", "c/pics/.secret.bmp", "c/pics/locked.bmp", "c/pics/open.bmp"});
    // Replaces all permission bits with owner read, which leaves the file without write
    // permission; it must be listed like open.bmp.
    std::filesystem::permissions(tree.path("c/pics/locked.bmp"), std::filesystem::perms::owner_read);
    tree.start_in("C=c", "c/pics");

    CHAR szBuffer[80];
    FillDirectoryList(client, szBuffer);
    FillFileList(client);
    // A host name that begins with a dot is hidden, and is shown through its alias.
    std::string attic = lx::dos::make_alias(".attic", 0), secret = lx::dos::make_alias(".secret.bmp", 0);
    Names dirs = {" C:", "..", attic}, files = {"LOCKED.BMP", "OPEN.BMP", secret};
    // Sorting starts at index 1 because the drive entry stays first. The aliases are computed, so
    // their places among the other names can't be written down by hand.
    std::sort(dirs.begin() + 1, dirs.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(list_items(client, IDC_DIRLIST), dirs);
    EXPECT_EQ(list_items(client, IDC_FILELIST), files);
}

}  // namespace
