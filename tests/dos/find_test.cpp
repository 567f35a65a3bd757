// Directory searches: record layout, wildcards, attributes, "." and "..", handles.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "platform/os2.h"
#include "platform/parallel.h"
#include "tests/support/host_tree.h"

namespace {

// Checks which entries DosFindFirst and DosFindNext deliver, how a record is laid out in bytes,
// how search handles live and end, and that no directory stays open between calls. Most result
// checks go through search(), which runs one search to its end and sorts what it found, so the
// order of delivery does not matter. The count passed to each call carries the control: it goes in
// as 1 and comes back as 0 when there is nothing more or the call failed. The fixture builds one
// mixed directory, and the last test makes a large one of its own.
struct Found {
    std::string name;
    USHORT attr;
    // Sorting looks at the name alone, while equality also compares the attributes. Expected lists
    // must therefore be written in name order.
    bool operator<(const Found& o) const { return name < o.name; }
    bool operator==(const Found& o) const { return name == o.name && attr == o.attr; }
};
// GoogleTest finds this by argument-dependent lookup and uses it to print a Found in failure
// messages, so it has to stay in the namespace of Found.
void PrintTo(const Found& f, std::ostream* os)
{
    *os << f.name << "/" << f.attr;
}

// Runs a whole search one entry per call, as the file lists do.
std::vector<Found> search(const char* pattern, USHORT attr)
{
    std::vector<Found> found;
    // The system handle holds one search at a time, so calling this helper ends any search still
    // running on that handle.
    HDIR hdir = HDIR_SYSTEM;
    USHORT count = 1;
    FILEFINDBUF buf;
    // The result is not needed: a search that fails or matches nothing sets count to 0, the loop
    // does not run and the list comes back empty.
    DosFindFirst(pattern, &hdir, attr, &buf, sizeof buf, &count, 0);
    while (count) {
        // The length field counts the characters without the terminator.
        EXPECT_EQ(buf.cchName, std::strlen(buf.achName));
        found.push_back({buf.achName, buf.attrFile});
        DosFindNext(hdir, &buf, sizeof buf, &count);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> names(const std::vector<Found>& found)
{
    std::vector<std::string> out;
    for (const Found& f : found) out.push_back(f.name);
    return out;
}

// The attribute argument widens a search: with kAll, hidden entries and directories are delivered
// as well as plain files; kFiles leaves the directories out.
constexpr USHORT kAll = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
constexpr USHORT kFiles = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM;

class FindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.add("c/pics/old/");
        tree.add("c/pics/dir.bmp/");
        tree.add("c/pics/.hidden/");
        tree.add("c/pics/cat.bmp", "cat");
        tree.add("c/pics/Dog.Bmp", "dog");
        tree.add("c/pics/readme");
        // The short extension shows whether '?' may stand for no character.
        tree.add("c/pics/a.bm");
        // A leading dot makes an entry hidden, and its DOS name is an alias.
        tree.add("c/pics/.secret.bmp");
        tree.add("c/pics/locked.bmp");
        chmod(tree.path("c/pics/locked.bmp").c_str(), 0444);
        // A link's target is relative to the link's own directory. This one leads to a file and is
        // listed like one; the broken link and the pipe below must not appear in any search.
        tree.link("cat.bmp", "c/pics/link.bmp");
        tree.link("missing.bmp", "c/pics/broken.bmp");
        tree.fifo("c/pics/pipe.bmp");
        tree.add("c/top.bmp");
        tree.start_in("C=c", "c/pics");
    }
    lx::test::HostTree tree;
};

TEST_F(FindTest, PatternsAndAttributes)
{
    // A read-only file counts as read-only only where the host denies writing: not for root.
    const USHORT ro = geteuid() == 0 ? 0 : FILE_READONLY;
    struct Row {
        const char* pattern;
        USHORT attr;
        std::vector<Found> expected;
    };
    // Hidden files and directories appear only when their bit is asked for, but the read-only
    // LOCKED.BMP appears even with 0. '?' may match nothing at the end of a part, so "?.BM?" finds
    // A.BM. "*." finds names without an extension, while "*.*" also finds those, such as PICS. The
    // dot entries come with OLD, which is otherwise empty, but not with the root. A missing
    // directory, a path above the root and an unmapped drive all give an empty list.
    const Row rows[] = {
        {"*.BMP",
         kFiles,
         {{"CAT.BMP", 0}, {"DOG.BMP", 0}, {"LINK.BMP", 0}, {"LOCKED.BMP", ro}, {"SECR~*.BMP", FILE_HIDDEN}}},
        {"*.BMP", 0, {{"CAT.BMP", 0}, {"DOG.BMP", 0}, {"LINK.BMP", 0}, {"LOCKED.BMP", ro}}},
        {"*.bmp",
         FILE_DIRECTORY,
         {{"CAT.BMP", 0}, {"DIR.BMP", FILE_DIRECTORY}, {"DOG.BMP", 0}, {"LINK.BMP", 0}, {"LOCKED.BMP", ro}}},
        {"?.BM", 0, {{"A.BM", 0}}},
        {"?.BM?", 0, {{"A.BM", 0}}},
        {"C?T.*", 0, {{"CAT.BMP", 0}}},
        {"*.", 0, {{"README", 0}}},
        {"README", 0, {{"README", 0}}},
        {"Dog.Bmp", 0, {{"DOG.BMP", 0}}},
        {"NOPE.BMP", kAll, {}},
        {"..\\*.BMP", 0, {{"TOP.BMP", 0}}},
        {"C:\\PICS\\OLD\\*.*", kAll, {{".", FILE_DIRECTORY}, {"..", FILE_DIRECTORY}}},
        {"\\*.*", FILE_DIRECTORY, {{"PICS", FILE_DIRECTORY}, {"TOP.BMP", 0}}},
        {"NONE\\*.*", kAll, {}},
        {"..\\..\\*.*", kAll, {}},  // nothing above the drive's root
        {"Q:\\*.*", kAll, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pattern);
        std::vector<Found> got = search(r.pattern, r.attr);
        // A name that begins with a dot gets an alias: compare it by its form.
        for (Found& f : got) {
            // SECR~ and three hash characters make 8, and .BMP makes 12. The length is tested
            // first, so substr(8) cannot start past the end of a shorter name.
            if (f.name.size() == 12 && f.name.rfind("SECR~", 0) == 0 && f.name.substr(8) == ".BMP")
                f.name = "SECR~*.BMP";
        }
        EXPECT_EQ(got, r.expected);
    }
}

TEST_F(FindTest, DotEntriesOnlyBelowTheRoot)
{
    std::vector<std::string> in_pics = names(search("*.*", kAll));
    EXPECT_EQ(std::count(in_pics.begin(), in_pics.end(), "."), 1);
    EXPECT_EQ(std::count(in_pics.begin(), in_pics.end(), ".."), 1);
    // . .. OLD DIR.BMP HIDD~ CAT DOG README A.BM SECR~ LOCKED LINK; never BROKEN nor PIPE
    EXPECT_EQ(in_pics.size(), 12u);
    ASSERT_EQ(DosChDir("\\", 0), 0);
    EXPECT_EQ(names(search("*.*", kAll)), (std::vector<std::string>{"PICS", "TOP.BMP"}));
    // At the root ".." names nothing, so even an exact search for it stays empty.
    EXPECT_EQ(names(search("..", kAll)), std::vector<std::string>{});
}

TEST_F(FindTest, RecordLayout)
{
    HDIR hdir = HDIR_SYSTEM;
    USHORT count = 1;
    // The buffer is larger than the record and filled with a pattern, so that a write past the
    // size passed to the call shows up.
    unsigned char raw[sizeof(FILEFINDBUF) + 8];
    std::memset(raw, 0xAA, sizeof raw);
    // The name begins at byte 23 and needs room for 12 characters and a terminator: 23 + 13 = 36,
    // the smallest size accepted.
    ASSERT_EQ(DosFindFirst("CAT.BMP", &hdir, 0, reinterpret_cast<PFILEFINDBUF>(raw), 36, &count, 0), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lx::le16(raw, 20), 0);
    // "CAT.BMP" has 7 characters; the length byte stands directly before the name.
    EXPECT_EQ(raw[22], 7);
    EXPECT_STREQ(reinterpret_cast<char*>(raw + 23), "CAT.BMP");
    EXPECT_EQ(lx::le32(raw, 12), 3u);  // cbFile
    for (size_t i = 36; i < sizeof raw; ++i) EXPECT_EQ(raw[i], 0xAA);

    count = 1;
    // One byte less than a full record is refused before any entry is delivered, and count is
    // cleared.
    EXPECT_NE(DosFindFirst("*.*", &hdir, 0, reinterpret_cast<PFILEFINDBUF>(raw), 35, &count, 0), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(FindTest, NewSearchOnTheSystemHandleReplacesTheOld)
{
    HDIR first = HDIR_SYSTEM;
    HDIR second = HDIR_SYSTEM;
    USHORT count = 1;
    FILEFINDBUF buf;
    ASSERT_EQ(DosFindFirst("*.*", &first, kAll, &buf, sizeof buf, &count, 0), 0);
    count = 1;
    ASSERT_EQ(DosFindFirst("CAT.BMP", &second, 0, &buf, sizeof buf, &count, 0), 0);
    EXPECT_EQ(first, second);
    // CAT.BMP was the only match of the second search. If the first search were still alive, this
    // call would deliver another of its entries.
    EXPECT_NE(DosFindNext(first, &buf, sizeof buf, &count), 0);
    EXPECT_EQ(count, 0);

    // A failed search also ends the one before.
    count = 1;
    // The count is set to 1 again before each call that should deliver, because a failed call
    // leaves it at 0.
    ASSERT_EQ(DosFindFirst("*.*", &first, kAll, &buf, sizeof buf, &count, 0), 0);
    count = 1;
    EXPECT_NE(DosFindFirst("NOPE", &first, kAll, &buf, sizeof buf, &count, 0), 0);
    EXPECT_EQ(count, 0);
    count = 1;
    // The handle must not fall back to the "*.*" search that was running before the failed one.
    EXPECT_NE(DosFindNext(first, &buf, sizeof buf, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(FindTest, CreatedHandlesAreSeparateSearches)
{
    HDIR a = HDIR_CREATE, b = HDIR_CREATE;
    USHORT count = 1;
    FILEFINDBUF buf;
    ASSERT_EQ(DosFindFirst("*.BMP", &a, 0, &buf, sizeof buf, &count, 0), 0);
    count = 1;
    ASSERT_EQ(DosFindFirst("*.BMP", &b, 0, &buf, sizeof buf, &count, 0), 0);
    EXPECT_NE(a, b);
    EXPECT_NE(a, HDIR_SYSTEM);
    // The second search began before the first was read on, so the three remaining names show that
    // each handle keeps its own position.
    std::set<std::string> from_a;
    count = 1;
    while (count) {
        if (DosFindNext(a, &buf, sizeof buf, &count) == 0) from_a.insert(buf.achName);
    }
    EXPECT_EQ(from_a.size(), 3u);  // four matches, the first taken by DosFindFirst
    EXPECT_EQ(DosFindClose(a), 0);
    EXPECT_NE(DosFindClose(a), 0);
    count = 1;
    // Closing the first handle twice must not disturb the second search, which still has entries
    // left.
    EXPECT_EQ(DosFindNext(b, &buf, sizeof buf, &count), 0);
    EXPECT_EQ(DosFindClose(b), 0);
    EXPECT_NE(DosFindNext(0x1234, &buf, sizeof buf, &count), 0);
}

TEST_F(FindTest, SearchKeepsItsListingWhenEntriesGo)
{
    HDIR hdir = HDIR_SYSTEM;
    USHORT count = 1;
    FILEFINDBUF buf;
    ASSERT_EQ(DosFindFirst("*.BMP", &hdir, 0, &buf, sizeof buf, &count, 0), 0);
    std::vector<std::string> seen{buf.achName};
    tree.add("c/pics/new.bmp");
    // The entry was there when the search began, so its removal has to be noticed at the time the
    // search comes to deliver it.
    unlink(tree.path("c/pics/locked.bmp").c_str());
    while (DosFindNext(hdir, &buf, sizeof buf, &count) == 0 && count) seen.push_back(buf.achName);
    std::sort(seen.begin(), seen.end());
    // The new file is not in the running search and the removed one is skipped.
    EXPECT_EQ(seen, (std::vector<std::string>{"CAT.BMP", "DOG.BMP", "LINK.BMP"}));
    // A new search reads the directory again: it shows the added file and no longer the removed
    // one.
    EXPECT_EQ(names(search("*.BMP", 0)),
              (std::vector<std::string>{"CAT.BMP", "DOG.BMP", "LINK.BMP", "NEW.BMP"}));
}

// A search holds nothing open once a call has returned, ended or not: a drive's medium can be
// unmounted while the program waits for input.
TEST_F(FindTest, NoSearchHoldsItsDirectoryOpenBetweenCalls)
{
    // Large enough that a search takes the status of its entries on workers.
    for (size_t i = 0; i <= lx::kStatusOnWorkersEntries; ++i) tree.add("c/pics/big/F" + std::to_string(i));
    struct Row {
        const char* pattern;
        HDIR hdir;
        bool to_the_end;
    };
    const Row rows[] = {
        {"*.*", HDIR_SYSTEM, false},    {"*.*", HDIR_SYSTEM, true},      {"*.BMP", HDIR_CREATE, false},
        {"*.BMP", HDIR_CREATE, true},   {"CAT.BMP", HDIR_SYSTEM, false}, {"..\\*.*", HDIR_SYSTEM, true},
        {"BIG\\*", HDIR_SYSTEM, false}, {"BIG\\*", HDIR_CREATE, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pattern) + (r.hdir == HDIR_SYSTEM ? " system" : " created") +
                     (r.to_the_end ? " to the end" : " begun"));
        // DosFindFirst may write the handle, so the row's value is copied first.
        HDIR hdir = r.hdir;
        USHORT count = 1;
        FILEFINDBUF buf;
        ASSERT_EQ(DosFindFirst(r.pattern, &hdir, kAll, &buf, sizeof buf, &count, 0), 0);
        // Checked after the first call, when most searches still have entries to deliver, and
        // again below after the rest has been read.
        EXPECT_EQ(tree.open_below(), std::vector<std::string>{});
        while (r.to_the_end && count) DosFindNext(hdir, &buf, sizeof buf, &count);
        EXPECT_EQ(tree.open_below(), std::vector<std::string>{});
    }
}

}  // namespace

// A directory large enough that a search takes its entries' status on workers reports the same
// entries and attributes as a small one would.
TEST(FindLargeDirectoryTest, EveryEntryOnceWithItsAttributes)
{
    lx::test::HostTree tree;
    const int kFilesCount = 6000;
    for (int i = 0; i < kFilesCount; ++i) tree.add("c/big/F" + std::to_string(i) + ".BMP");
    tree.add("c/big/sub.bmp/");
    tree.add("c/big/.dot.bmp");
    tree.fifo("c/big/pipe.bmp");
    tree.link("missing", "c/big/broken.bmp");
    tree.start_in("C=c", "c/big");

    std::vector<Found> all = search("*.*", kAll);
    // The broken link and the pipe are not counted, so the total is 6000 + 4 = 6004.
    EXPECT_EQ(all.size(), size_t{kFilesCount} + 4);  // the files, SUB.BMP, the hidden one, . and ..
    std::vector<Found> files = search("*.BMP", 0);
    EXPECT_EQ(files.size(), size_t{kFilesCount});
    EXPECT_TRUE(std::all_of(files.begin(), files.end(), [](const Found& f) { return f.attr == 0; }));
    // Both bits together add SUB.BMP and the hidden file to the 6000 plain ones: 6002.
    std::vector<Found> with_dirs = search("*.BMP", FILE_DIRECTORY | FILE_HIDDEN);
    EXPECT_EQ(with_dirs.size(), size_t{kFilesCount} + 2);
    // The comparison includes the attributes, so the directory must carry FILE_DIRECTORY and no
    // other bit.
    EXPECT_EQ(std::count(with_dirs.begin(), with_dirs.end(), Found{"SUB.BMP", FILE_DIRECTORY}), 1);
    // The hidden file's name is an alias with a hash, so it is found by its attribute instead.
    EXPECT_EQ(std::count_if(with_dirs.begin(), with_dirs.end(),
                            [](const Found& f) { return f.attr == FILE_HIDDEN; }),
              1);
}
