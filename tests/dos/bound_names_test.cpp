// Names that never move: a name a search has shown keeps meaning its entry while the entry
// exists, whatever comes and goes beside it; the name of an entry that is gone means nothing,
// and comes back only to an entry of the same host name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/names.h"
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
};

class BindingTest : public testing::TestWithParam<BindingCase> {
protected:
    void SetUp() override
    {
        tree.add("c/");
        tree.start_in("C=c", "c");
    }
    lx::test::HostTree tree;
};

TEST_P(BindingTest, EveryNameShownOpensItsEntryOrNothing)
{
    Scenario s(tree);
    for (const Act& act : GetParam().acts) act(s);
}

INSTANTIATE_TEST_SUITE_P(Binding, BindingTest, testing::ValuesIn(kBindingCases));

}  // namespace
