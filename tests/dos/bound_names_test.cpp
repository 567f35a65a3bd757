// Names that never move: a name a search has shown keeps meaning its entry while the entry
// exists, whatever comes and goes beside it; the name of an entry that is gone means nothing,
// and comes back only to an entry of the same host name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/names.h"
#include "platform/dos/testing.h"
#include "platform/os2.h"
#include "tests/dos/dos_test_util.h"
#include "tests/support/host_tree.h"

namespace {

using lx::test::file_contents;

// Entries of one scenario, by letter: A, B, C collide as files, D and E as directories; p and P
// are case twins.
struct Cast {
    std::map<char, std::string> hosts;
    Cast()
    {
        std::vector<std::string> files = lx::test::colliding("Screenshot %05d.bmp", 3);
        std::vector<std::string> dirs = lx::test::colliding("Holiday %05d", 2);
        hosts = {{'A', files[0]}, {'B', files[1]},  {'C', files[2]}, {'D', dirs[0]},
                 {'E', dirs[1]},  {'p', "pic.bmp"}, {'P', "PIC.BMP"}};
    }
    static bool is_directory(char who) { return who == 'D' || who == 'E'; }
};

class Scenario {
public:
    explicit Scenario(const lx::test::HostTree& tree) : tree_(tree) {}

    void add(char who, const std::string& contents)
    {
        contents_[who] = contents;
        std::string path = "c/" + cast_.hosts.at(who);
        tree_.add(Cast::is_directory(who) ? path + "/x.bmp" : path, contents);
    }
    void remove(char who) { std::filesystem::remove_all(tree_.path("c/" + cast_.hosts.at(who))); }
    // What an editor does on saving: a new file renamed over the old one.
    void save_over(char who, const std::string& contents)
    {
        contents_[who] = contents;
        tree_.add("c/saving.tmp", contents);
        std::filesystem::rename(tree_.path("c/saving.tmp"), tree_.path("c/" + cast_.hosts.at(who)));
    }
    // Searches the current directory; each entry's name the first time it is shown is remembered.
    void list()
    {
        HDIR hdir = HDIR_SYSTEM;
        USHORT count = 1;
        FILEFINDBUF buf;
        std::set<std::string> names;
        DosFindFirst("*.*", &hdir, FILE_DIRECTORY, &buf, sizeof buf, &count, 0);
        for (; count; DosFindNext(hdir, &buf, sizeof buf, &count)) {
            std::string name = buf.achName;
            EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
            std::string opened = opens(name);
            for (const auto& [who, contents] : contents_) {
                if (contents == opened && !first_.count(who)) first_[who] = name;
            }
        }
    }
    // Lists as many directories of drive E: as make those listed first be let go to bound memory.
    void list_elsewhere(int directories)
    {
        for (int i = 0; i < directories; ++i) tree_.add("e/d" + std::to_string(i) + "/x.bmp");
        for (int i = 0; i < directories; ++i)
            lx::test::search(("E:\\D" + std::to_string(i) + "\\*.*").c_str());
        EXPECT_GT(lx::dos::kept_for_tests().forgotten_directories, 0u) << "no directory was let go";
    }
    // The contents that the name first shown for `who` opens now; "" when it opens nothing.
    std::string first_name_opens(char who)
    {
        EXPECT_TRUE(first_.count(who)) << who << " was never listed";
        return opens(first_[who]);
    }
    const std::string& contents(char who) { return contents_[who]; }
    const std::string& host(char who) const { return cast_.hosts.at(who); }
    std::string first_name(char who) { return first_[who]; }

private:
    static std::string opens(const std::string& name)
    {
        std::string file = file_contents(name);
        return !file.empty() ? file : file_contents(name + "\\X.BMP");
    }
    const lx::test::HostTree& tree_;
    Cast cast_;
    std::map<char, std::string> contents_;
    std::map<char, std::string> first_;
};

using Act = std::function<void(Scenario&)>;

Act Add(char who)
{
    return [who](Scenario& s) { s.add(who, std::string(1, who)); };
}
Act Remove(char who)
{
    return [who](Scenario& s) { s.remove(who); };
}
Act SaveOver(char who)
{
    return [who](Scenario& s) { s.save_over(who, std::string(1, who) + " saved"); };
}
Act List()
{
    return [](Scenario& s) { s.list(); };
}
// Thousands of other directories listed: whatever is forgotten to bound memory, no name moves.
Act ListThousandsElsewhere()
{
    return [](Scenario& s) { s.list_elsewhere(4200); };
}
// The name first shown for `who` opens it.
Act Opens(char who)
{
    return [who](Scenario& s) { EXPECT_EQ(s.first_name_opens(who), s.contents(who)) << s.first_name(who); };
}
// The name first shown for `who` opens nothing (`who` is gone).
Act OpensNothing(char who)
{
    return [who](Scenario& s) { EXPECT_EQ(s.first_name_opens(who), "") << s.first_name(who); };
}
// `who` was first shown under the alias its host name alone gives.
Act NamedAlone(char who)
{
    return [who](Scenario& s) { EXPECT_EQ(s.first_name(who), lx::dos::make_alias(s.host(who), 0)); };
}

struct BindingCase {
    const char* what;
    std::vector<Act> acts;
};

void PrintTo(const BindingCase& c, std::ostream* os)
{
    *os << c.what;
}

const BindingCase kBindingCases[] = {
    {"a newcomer whose alias is a listed one's, sorting first, gets another",
     {Add('B'), List(), Add('A'), List(), Opens('B'), Opens('A')}},
    {"one of a listed colliding pair goes: its name means nothing, the other keeps its own",
     {Add('A'), Add('B'), List(), Remove('A'), List(), OpensNothing('A'), Opens('B'), Add('C'), List(),
      OpensNothing('A'), Opens('B'), Opens('C')}},
    {"an entry back under the same host name gets its name back; the name was no one else's meanwhile",
     {Add('A'), Add('B'), List(), Remove('A'), Add('C'), List(), OpensNothing('A'), Add('A'), List(),
      Opens('A'), Opens('B'), Opens('C')}},
    {"a file saved over by an editor keeps its name",
     {Add('A'), Add('B'), List(), SaveOver('A'), SaveOver('B'), List(), Opens('A'), Opens('B')}},
    {"case twins: the listed one keeps its name, the newcomer gets an alias",
     {Add('p'), List(), Add('P'), List(), Opens('p'), Opens('P')}},
    {"case twins: the listed one gone, its name means nothing, not even as the twin's host name",
     {Add('p'), List(), Add('P'), List(), Remove('p'), List(), OpensNothing('p'), Opens('P')}},
    {"directories: a newcomer does not take a listed directory's name",
     {Add('E'), List(), Add('D'), List(), Opens('E'), Opens('D'), Remove('E'), List(), OpensNothing('E'),
      Opens('D')}},
    {"names that were never shown follow the host names alone",
     {Add('A'), Add('B'), Remove('A'), List(), NamedAlone('B')}},
    {"after thousands of directories: a newcomer whose alias is a listed one's gets another",
     {Add('B'), List(), ListThousandsElsewhere(), Add('A'), List(), Opens('B'), Opens('A')}},
    {"after thousands of directories: a listed entry gone, its name means nothing, the other keeps its own",
     {Add('A'), Add('B'), List(), Remove('A'), ListThousandsElsewhere(), Add('C'), List(), OpensNothing('A'),
      Opens('B'), Opens('C')}},
    {"after thousands of directories: case twins, and a directory's name",
     {Add('p'), Add('E'), List(), ListThousandsElsewhere(), Add('P'), Add('D'), List(), Opens('p'),
      Opens('P'), Opens('E'), Opens('D')}},
};

class BindingTest : public testing::TestWithParam<BindingCase> {
protected:
    void SetUp() override
    {
        tree.add("c/");
        tree.add("e/");
        tree.start_in("C=c;E=e", "c");
    }
    lx::test::HostTree tree;
};

TEST_P(BindingTest, EveryNameShownOpensItsEntryOrNothing)
{
    Scenario s(tree);
    for (const Act& act : GetParam().acts) act(s);
}

INSTANTIATE_TEST_SUITE_P(Binding, BindingTest, testing::ValuesIn(kBindingCases));

// A directory that stops being readable: the names it handed out still name their own entries. A
// case twin's alias, or the twin's host name where another entry was shown under it, never opens
// the other file; other names are tried as host names, and an entry first shown now gets a name no
// other entry was given.
TEST(BoundUnreadable, NamesHandedOutKeepTheirEntriesWhenTheDirectoryCannotBeRead)
{
    lx::test::HostTree tree;
    const std::vector<std::string> trips = lx::test::colliding("Trip %05d", 2);
    tree.add("c/pics/pic.bmp", "pic");
    tree.add("c/pics/" + trips[1] + "/x.bmp", "listed trip");
    chmod(tree.root().c_str(), 0755);
    if (chown(tree.path("c/pics").c_str(), lx::test::kUnprivileged, lx::test::kUnprivileged) != 0 &&
        geteuid() == 0)
        FAIL() << "chown failed";
    std::string report = lx::test::as_unprivileged([&]() -> std::string {
        tree.start_in("C=c", "c/pics");
        std::vector<std::string> first = lx::test::search("*.*", FILE_DIRECTORY);
        tree.add("c/pics/PIC.BMP", "twin");
        std::vector<std::string> files = lx::test::search("*.BMP");
        // ".", "..", then the directory and the file in the order of their host names
        if (first.size() != 4 || first[3] != "PIC.BMP" || files.size() != 2) return "not listed as expected";
        std::string trip = first[2];
        std::string twin = files[0] == "PIC.BMP" ? files[1] : files[0];
        chmod(tree.path("c/pics").c_str(), 0300);
        tree.add("c/pics/new.bmp", "new");
        tree.add("c/pics/" + trips[0] + "/x.bmp", "new trip");

        const std::pair<std::string, std::string> rows[] = {
            {"PIC.BMP", "pic"}, {"pic.bmp", "pic"}, {"C:\\PICS\\PIC.BMP", "pic"},      {twin, "twin"},
            {"new.bmp", "new"}, {"NEW.BMP", "new"}, {trip + "\\X.BMP", "listed trip"},
        };
        std::string failures;
        for (const auto& [name, contents] : rows) {
            std::string opened = file_contents(name);
            if (opened != contents) failures += name + " opens \"" + opened + "\"\n";
        }
        if (!lx::test::search("*.BMP").empty()) failures += "an unreadable directory lists files\n";
        // Entered by its host name, the newcomer is shown under a name of its own.
        if (DosChDir(trips[0].c_str(), 0) != NO_ERROR) failures += "the new directory cannot be entered\n";
        std::string shown = lx::test::current_directory();
        if (shown == "C:\\PICS\\" + trip || file_contents(shown + "\\X.BMP") != "new trip")
            failures += "the new directory is shown as " + shown + "\n";
        chmod(tree.path("c/pics").c_str(), 0755);
        return failures;
    });
    EXPECT_EQ(report, "");
}

}  // namespace
