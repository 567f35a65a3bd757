// A directory read that fails part way: the search gives what was read before the failure, and
// nothing of it sticks: once the failure is over, every entry is found and listed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/testing.h"
#include "platform/os2.h"
#include "tests/dos/dos_test_util.h"
#include "tests/dos/failing_reads.h"
#include "tests/support/host_tree.h"

namespace {

TEST(ReadErrors, AFailedReadIsNeverTakenForTheWholeDirectory)
{
    lx::test::HostTree tree;
    std::vector<std::string> all;
    for (int i = 0; i < 20; ++i) {
        char name[16];
        snprintf(name, sizeof name, "F%02d.BMP", i);
        tree.add(std::string("c/many/") + name, name);
        all.push_back(name);
    }
    lx::test::date_back(tree.path("c/many"));
    tree.start_in("C=c", "c/many");

    lx::test::fail_reads_of(tree.path("c/many"), 8);
    std::vector<std::string> partial = lx::test::search("*.BMP");
    EXPECT_EQ(partial.size(), 8u);  // what was read before the failure
    const size_t scans = lx::dos::directory_scans_for_tests();
    lx::test::search("*.BMP");
    EXPECT_EQ(lx::dos::directory_scans_for_tests(), scans + 1);  // read again, not kept
    lx::test::stop_failing_reads();

    // A name beyond the failure, typed as a user would, opens its file; then the whole list.
    auto beyond = std::find_if(all.begin(), all.end(), [&](const std::string& n) {
        return std::find(partial.begin(), partial.end(), n) == partial.end();
    });
    ASSERT_NE(beyond, all.end());
    EXPECT_EQ(lx::test::file_contents(*beyond), *beyond);
    std::vector<std::string> listed = lx::test::search("*.BMP");
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, all);
}

}  // namespace
