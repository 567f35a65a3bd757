// The current directory while the host changes it from outside, and the directories that cannot
// become current.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/testing.h"
#include "platform/os2.h"
#include "tests/dos/dos_test_util.h"
#include "tests/support/host_tree.h"

namespace {

using lx::test::current_directory;
using lx::test::file_contents;
using lx::test::HostTree;

// One change the host makes while a directory is current, and what must hold afterwards. The last
// three fields are checked in the order they stand, `up` last because checking it leaves the
// directory.
struct MoveCase {
    const char* what;
    std::function<void(const HostTree&)> change;
    std::string current;  // afterwards, '#' for a hash character of an alias
    std::string x;        // what X.BMP opens then; "" for nothing
    std::string up;       // current after "..", from there
};

// googletest finds this by argument type and shows the row's description when a case fails, in
// place of the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.what;
}

void Move(const HostTree& t, const char* from, const char* to)
{
    // rename does not create missing parents, and the overload used here throws on failure, so a
    // move that cannot be made ends the test.
    std::filesystem::create_directories(std::filesystem::path(t.path(to)).parent_path());
    std::filesystem::rename(t.path(from), t.path(to));
}

// Unless a row moves first, C:\PICS is current and its X.BMP holds "pics". A directory that is
// followed changes `current` and keeps `x`; one that counts as removed keeps the old `current`
// with an empty `x`.
const MoveCase kMoveCases[] = {
    {"renamed: followed", [](const HostTree& t) { Move(t, "c/pics", "c/photos"); }, "C:\\PHOTOS", "pics",
     "C:\\"},
    {"renamed to a name that needs an alias: followed",
     [](const HostTree& t) { Move(t, "c/pics", "c/My Photos"); }, "C:\\MYPH~###", "pics", "C:\\"},
    {"a directory above it renamed: followed",
     [](const HostTree& t) {
         t.add("c/archive/pics/x.bmp", "archived");
         // ASSERT leaves only this lambda, not the test body, which still goes on to its own
         // checks.
         ASSERT_EQ(DosChDir("\\archive\\pics", 0), 0);
         ASSERT_EQ(current_directory(), "C:\\ARCHIVE\\PICS");
         Move(t, "c/archive", "c/old");
     },
     "C:\\OLD\\PICS", "archived", "C:\\OLD"},
    {"moved into another directory: as if removed",
     [](const HostTree& t) { Move(t, "c/pics", "c/archive/pics"); }, "C:\\PICS", "", "C:\\"},
    {"renamed and another made at its path: the directory itself is followed",
     [](const HostTree& t) {
         // The contents tell the two directories apart: "pics" is the one that moved, "other" the
         // one now at the old path.
         Move(t, "c/pics", "c/photos");
         t.add("c/pics/x.bmp", "other");
     },
     "C:\\PHOTOS", "pics", "C:\\"},
    {"removed: its names mean nothing",
     [](const HostTree& t) { std::filesystem::remove_all(t.path("c/pics")); }, "C:\\PICS", "", "C:\\"},
    {"removed and made again: the directory at its path is current",
     [](const HostTree& t) {
         std::filesystem::remove_all(t.path("c/pics"));
         t.add("c/pics/x.bmp", "again");
     },
     "C:\\PICS", "again", "C:\\"},
    {"moved out of the drive: as if removed", [](const HostTree& t) { Move(t, "c/pics", "elsewhere/pics"); },
     "C:\\PICS", "", "C:\\"},
    {"moved where the query could not return it whole: as if removed",
     [](const HostTree& t) {
         // Five names of 12 characters and four separators make 64 characters after "C:\", 65 with
         // the terminating null.
         Move(t, "c/pics", "c/dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4/pppppppp.ppp");
     },
     "C:\\PICS", "", "C:\\"},
};

class MovedWhileCurrent : public testing::TestWithParam<MoveCase> {};

TEST_P(MovedWhileCurrent, ShownNamesOpenTheListedFileOrNothing)
{
    const MoveCase& c = GetParam();
    HostTree tree;
    tree.add("c/pics/x.bmp", "pics");
    // "elsewhere" lies beside c, which is drive C:, so a move there leaves the drive.
    tree.add({"c/archive/", "c/x.bmp", "elsewhere/"});
    tree.start_in("C=c", "c/pics");
    ASSERT_EQ(current_directory(), "C:\\PICS");
    // The search has to come before the change: it is what shows the name X.BMP whose meaning is
    // then tested.
    ASSERT_EQ(lx::test::search("*.BMP"), std::vector<std::string>{"X.BMP"});

    c.change(tree);
    std::string current = current_directory();
    EXPECT_TRUE(lx::test::like(c.current, current)) << current;
    EXPECT_EQ(file_contents("X.BMP"), c.x);
    // Built from the path just returned, since an alias's hash characters are not known
    // beforehand.
    EXPECT_EQ(file_contents(current + "\\X.BMP"), c.x);  // as the resolver writes it
    EXPECT_EQ(lx::test::search("*.BMP"),
              c.x.empty() ? std::vector<std::string>{} : std::vector<std::string>{"X.BMP"});
    // Going up must succeed even when the current directory no longer exists: from a removed
    // C:\PICS it leads to C:\.
    ASSERT_EQ(DosChDir("..", 0), 0);
    EXPECT_EQ(current_directory(), c.up);
}

INSTANTIATE_TEST_SUITE_P(CurrentDirectory, MovedWhileCurrent, testing::ValuesIn(kMoveCases));

TEST(SearchPermission, DirectoriesTheProcessMayNotSearchAreNeverCurrent)
{
    HostTree tree;
    tree.add("c/pics/locked/inner/");
    tree.add("c/pics/nox/");
    tree.add("c/pics/xonly/x.bmp", "x");
    chmod(tree.root().c_str(), 0755);
    // Mode 0 allows nothing, 0666 reading without searching, 0111 searching without listing.
    chmod(tree.path("c/pics/locked").c_str(), 0);
    chmod(tree.path("c/pics/nox").c_str(), 0666);
    chmod(tree.path("c/pics/xonly").c_str(), 0111);

    // Permission bits do not hold root back, hence the unprivileged run. Failures are gathered as
    // text and judged outside it.
    std::string report = lx::test::as_unprivileged([&]() -> std::string {
        struct Row {
            const char* path;
            USHORT rc;
            const char* current;
        };
        const Row rows[] = {
            {"locked", ERROR_ACCESS_DENIED, "C:\\PICS"},
            {"nox", ERROR_ACCESS_DENIED, "C:\\PICS"},
            {"locked\\inner", ERROR_PATH_NOT_FOUND, "C:\\PICS"},
            {"xonly", NO_ERROR, "C:\\PICS\\XONLY"},  // entered; only host names can be opened
        };
        std::string failures;
        for (const Row& r : rows) {
            // Starting afresh for each row keeps one successful change from becoming the next
            // row's starting point.
            tree.start_in("C=c", "c/pics");
            USHORT rc = DosChDir(r.path, 0);
            if (rc != r.rc || current_directory() != r.current)
                failures +=
                    std::string(r.path) + ": " + std::to_string(rc) + " " + current_directory() + "\n";
        }
        // This relies on xonly being the last row: it is still the current directory here.
        if (file_contents("x.bmp") != "x") failures += "xonly: x.bmp does not open\n";
        // Started in one, the deepest ancestor that may be searched is current.
        tree.start_in("C=c", "c/pics/nox");
        if (current_directory() != "C:\\PICS") failures += "started in nox: " + current_directory() + "\n";
        return failures;
    });
    EXPECT_EQ(report, "");
    // While locked has mode 0, an ordinary user could not remove the directory inside it.
    for (const char* dir : {"c/pics/locked", "c/pics/nox", "c/pics/xonly"})
        chmod(tree.path(dir).c_str(), 0755);
}

}  // namespace
