// Host names as the services show them: 8.3 names, aliases, lookups by every name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/names.h"
#include "platform/dos/testing.h"
#include "platform/os2.h"
#include "tests/dos/dos_test_util.h"
#include "tests/support/host_tree.h"

namespace {

using lx::test::file_contents;

// Without these bits a search would leave out directories and hidden or system entries.
constexpr USHORT kAll = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;

// Every entry of the current directory but "." and "..": name to attributes.
std::map<std::string, USHORT> listing()
{
    std::map<std::string, USHORT> found;
    HDIR hdir = HDIR_SYSTEM;
    USHORT count = 1;
    FILEFINDBUF buf;
    // `count` goes in as the number of entries wanted and comes back as the number found. The loop
    // ends on 0 and looks at no return code, so an empty result gives an empty map.
    DosFindFirst("*.*", &hdir, kAll, &buf, sizeof buf, &count, 0);
    while (count) {
        if (std::strcmp(buf.achName, ".") && std::strcmp(buf.achName, "..")) {
            EXPECT_TRUE(found.emplace(buf.achName, buf.attrFile).second) << "twice: " << buf.achName;
        }
        DosFindNext(hdir, &buf, sizeof buf, &count);
    }
    return found;
}

class AliasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.add("c/");
        reset();
    }
    // Makes host directory c both drive C: and the current directory. Calling it again in a test
    // starts over on the same files.
    void reset() { tree.start_in("C=c", "c"); }
    // A file whose contents are its own host name, so a lookup shows which file it found.
    void file(const std::string& host) const { tree.add("c/" + host, host); }

    lx::test::HostTree tree;
};

TEST_F(AliasTest, NamesAsShown)
{
    struct Row {
        const char* host;
        const char* shown;  // '#' for a hash character
    };
    // An alias keeps up to four characters of the name, then "~", three hash characters and up to
    // three of the extension. "My Long Picture.bmp" loses its blanks and gives MYLO; in "a.b.c"
    // only the last dot starts the extension, so the base is AB. Characters that cannot be shown
    // become "_". The accented letter of the "caf" name has a single upper-case byte, 0x90, so
    // that name fits 8.3 and needs no alias.
    const Row rows[] = {
        {"cat.bmp", "CAT.BMP"},
        {"README", "README"},
        {"x_1-(2)!.b~p", "X_1-(2)!.B~P"},
        {"My Long Picture.bmp", "MYLO~###.BMP"},
        {"twelve_chars", "TWEL~###"},
        {"a.b.c", "AB~###.C"},
        {"trailing.", "TRAI~###"},
        {".profile", "PROF~###"},
        {"a+b.bmp", "A_B~###.BMP"},
        {"caf\xc3\xa9.bmp", "CAF\x90.BMP"},
        {"\xe6\x97\xa5\xe6\x9c\xac.bmp", "__~###.BMP"},
        {"bad\xff.bmp", "BAD_~###.BMP"},
        {"long.jpeg", "LONG~###.JPE"},
    };
    for (const Row& r : rows) file(r.host);
    std::map<std::string, USHORT> shown = listing();
    ASSERT_EQ(shown.size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.host);
        // The hash characters are not known here, so the pattern alone could fit a wrong entry;
        // the contents prove that the shown name opens this row's file.
        auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& e) {
            return lx::test::like(r.shown, e.first) && file_contents(e.first) == r.host;
        });
        EXPECT_NE(it, shown.end());
        EXPECT_EQ(file_contents(r.host), r.host);  // the host's own name
    }
}

TEST_F(AliasTest, CaseCollisionsAllGetAliases)
{
    file("cat.bmp");
    file("Cat.bmp");
    file("CAT.BMP");
    std::map<std::string, USHORT> shown = listing();
    ASSERT_EQ(shown.size(), 3u);
    // All three fold to CAT.BMP, so even the host file spelled that way gets an alias when they
    // are first listed together. Being three keys of one map, the aliases differ.
    for (const auto& [name, attr] : shown) EXPECT_TRUE(lx::test::like("CAT~###.BMP", name));
    // The exact host name wins over one that differs in case.
    for (const char* host : {"cat.bmp", "Cat.bmp", "CAT.BMP"}) EXPECT_EQ(file_contents(host), host);
}

TEST_F(AliasTest, StableAcrossSearchesAndWhenFilesComeAndGo)
{
    const char* hosts[] = {"My Long Picture.bmp", "another long name.bmp", "x y", "cat.bmp", ".hidden"};
    for (const char* h : hosts) file(h);
    std::map<std::string, USHORT> before = listing();
    EXPECT_EQ(listing(), before);

    // The new names come after the first search has shown its own, so they must take aliases that
    // leave those alone.
    for (int i = 0; i < 40; ++i) file("added later " + std::to_string(i) + ".bmp");
    unlink(tree.path("c/cat.bmp").c_str());
    std::map<std::string, USHORT> after = listing();
    for (const auto& [name, attr] : before) {
        // Its host file was just removed, so this is the one earlier name that may be missing.
        if (name != "CAT.BMP") {
            EXPECT_EQ(after.count(name), 1u) << name;
        }
    }
    reset();  // a new process sees the same names
    EXPECT_EQ(listing(), after);
}

TEST_F(AliasTest, CollisionsSettledTheSameWayEveryTime)
{
    // Two host names whose first alias candidates are equal, and a host file named like it.
    std::map<std::string, std::string> first_by_alias;
    std::string a, b;
    // These names share the base COLL and the extension, so their candidates differ only in the
    // hash characters and a repeat must turn up. The map remembers which host had a candidate
    // first; a failed emplace yields the pair.
    for (int i = 0; a.empty(); ++i) {
        std::string host = "collide " + std::to_string(i) + ".bmp";
        auto [it, fresh] = first_by_alias.emplace(lx::dos::make_alias(host, 0), host);
        if (!fresh) a = it->second, b = host;
    }
    const std::string taken = lx::dos::make_alias(a, 0);
    // Opposite creation orders can make the host return the entries in a different order, which
    // must not influence who gets which alias.
    std::vector<std::vector<std::string>> orders = {{a, b, taken}, {taken, b, a}};
    std::vector<std::vector<std::string>> results;
    for (const auto& order : orders) {
        // A tree of its own for each round, so nothing on disk carries over; start_in makes it the
        // one that listing() searches.
        lx::test::HostTree t;
        t.add("c/");
        for (const std::string& h : order) t.add("c/" + h, h);
        t.start_in("C=c", "c");
        std::map<std::string, USHORT> shown = listing();
        ASSERT_EQ(shown.size(), 3u);
        std::vector<std::string> found;
        // Collected as a, b, taken whatever the creation order was, so that the two results can be
        // compared position by position.
        for (const std::string& host : {a, b, taken}) {
            auto it = std::find_if(shown.begin(), shown.end(),
                                   [&](const auto& e) { return file_contents(e.first) == host; });
            ASSERT_NE(it, shown.end()) << host;
            found.push_back(it->first);
        }
        EXPECT_EQ(found[2], taken);  // a valid 8.3 name keeps itself
        EXPECT_NE(found[0], found[1]);
        results.push_back(found);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(AliasTest, EveryListedNameFindsItsEntryAgain)
{
    const char* hosts[] = {"plain.bmp",
                           "Mixed Case Name.Bmp",
                           "caf\xc3\xa9.bmp",
                           "\xe6\x97\xa5.bmp",
                           ".dot",
                           "a.b.c.d",
                           "CAT.BMP",
                           "cat.bmp"};
    for (const char* h : hosts) file(h);
    for (const char* d : {"Sub Dir/", "sub/", "\xe2\x82\xac uro/"}) tree.add(std::string("c/") + d);
    std::map<std::string, USHORT> shown = listing();
    ASSERT_EQ(shown.size(), std::size(hosts) + 3);
    std::vector<std::string> opened;
    for (const auto& [name, attr] : shown) {
        SCOPED_TRACE(name);
        if (attr & FILE_DIRECTORY) {
            // Each change is undone at once, because the next name is relative and must be looked
            // up from the root.
            ASSERT_EQ(DosChDir(name.c_str(), 0), 0);
            ASSERT_EQ(DosChDir("..", 0), 0);
            ASSERT_EQ(DosChDir(("\\" + name + "\\.").c_str(), 0), 0);  // also behind a backslash
            ASSERT_EQ(DosChDir("\\", 0), 0);
        } else {
            std::string host = file_contents(name);
            EXPECT_FALSE(host.empty());
            opened.push_back(host);
            std::string lower = name;
            // The cast matters for CAF\x90.BMP: where char is signed, 0x90 would reach tolower as
            // a negative number, which it does not accept.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(file_contents(lower), host);
            EXPECT_EQ(file_contents("C:\\" + name), host);
        }
    }
    // The map is in order of shown names, not host names. Sorted, the lists are equal only if each
    // host file was opened exactly once, so two names leading to one file would fail.
    std::sort(opened.begin(), opened.end());
    std::vector<std::string> expected(std::begin(hosts), std::end(hosts));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected);
}

TEST_F(AliasTest, AliasesInEveryPartOfAPath)
{
    tree.add("c/Holiday Pictures/Day One/");
    tree.add("c/Holiday Pictures/Day One/Beach Photo.bmp", "beach");
    // Long host names are accepted in a path too, in any case: the directory on disk is "Day One".
    ASSERT_EQ(DosChDir("Holiday Pictures/day one", 0), 0);
    std::map<std::string, USHORT> shown = listing();
    ASSERT_EQ(shown.size(), 1u);
    const std::string photo = shown.begin()->first;
    char dir[64];
    USHORT cb = sizeof dir;
    ASSERT_EQ(DosQCurDir(0, dir, &cb), 0);
    ASSERT_TRUE(lx::test::like("HOLI~###\\DAYO~###", dir)) << dir;
    // DosQCurDir returns the path without drive or leading backslash, so one is added to make it
    // absolute.
    const std::string alias_path = std::string("\\") + dir;

    ASSERT_EQ(DosChDir("\\", 0), 0);
    EXPECT_EQ(DosChDir(alias_path.c_str(), 0), 0);
    ASSERT_EQ(DosChDir("\\", 0), 0);
    EXPECT_EQ(file_contents(alias_path + "\\" + photo), "beach");
    EXPECT_EQ(file_contents(alias_path + "\\Beach Photo.bmp"), "beach");
    // Mixes the forms in one path: a host name in upper case, then the alias after the last
    // backslash (DAYO~###), then the photo's shown name.
    EXPECT_EQ(
        file_contents("HOLIDAY PICTURES\\" + alias_path.substr(alias_path.rfind('\\') + 1) + "\\" + photo),
        "beach");
    HDIR hdir = HDIR_SYSTEM;
    USHORT count = 1;
    FILEFINDBUF buf;
    // The pattern is matched in a directory reached through aliases, and the entry must carry the
    // same name as in the listing made from inside.
    EXPECT_EQ(DosFindFirst((alias_path + "\\*.BMP").c_str(), &hdir, 0, &buf, sizeof buf, &count, 0), 0);
    EXPECT_EQ(buf.achName, photo);
}

TEST_F(AliasTest, LargeDirectoryIsReadOnceWhileUnchanged)
{
    tree.add("c/big/");
    const std::string big = tree.path("c/big");
    for (int i = 0; i < 100000; ++i) {
        int fd =
            open((big + "/picture number " + std::to_string(i) + ".bmp").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    // Date the directory back, so its listing can be trusted at once.
    timespec past[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, big.c_str(), past, 0), 0);
    // Starts over only after the date is set, so the first lookup meets the directory as it will
    // stay.
    reset();

    ASSERT_EQ(file_contents("BIG\\picture number 77777.bmp"), "");  // empty file: opens, reads nothing
    HFILE hf = 0;
    USHORT action = 0;
    // The return code is checked because an empty string from file_contents cannot tell an empty
    // file from a failed open.
    ASSERT_EQ(DosOpen("BIG\\picture number 99999.bmp", &hf, &action, 0, 0, 1, 0x40, 0), 0);
    DosClose(hf);
    // Taken after the lookups above have read the directory, so any increase from here on is a
    // repeated read.
    const size_t scans = lx::dos::directory_scans_for_tests();
    for (int i = 0; i < 1000; ++i) {
        // The highest number is 999 * 97 = 96903, below 100000, so all these files exist. The
        // upper case rules out a plain open by host name and forces a lookup in the listing.
        ASSERT_EQ(DosOpen(("\\big\\PICTURE NUMBER " + std::to_string(i * 97) + ".BMP").c_str(), &hf, &action,
                          0, 0, 1, 0x40, 0),
                  0);
        DosClose(hf);
        ASSERT_EQ(DosChDir("big", 0), 0);
        ASSERT_EQ(DosChDir("..", 0), 0);
    }
    EXPECT_EQ(lx::dos::directory_scans_for_tests(), scans);

    // A new entry changes the directory's modification time, so the listing kept so far is out of
    // date. Finding the file must cost exactly one more read.
    tree.add("c/big/late arrival.bmp", "late");
    EXPECT_EQ(file_contents("big\\late arrival.bmp"), "late");
    EXPECT_EQ(lx::dos::directory_scans_for_tests(), scans + 1);
}

}  // namespace
