// The index that large listings look names up in: first entry wins, growth keeps every entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/directory_listing.h"

namespace {

std::string_view NameOf(const void* names, uint32_t i)
{
    return (*static_cast<const std::vector<std::string>*>(names))[i];
}

TEST(NameIndexTest, FirstEntryKeepsANameAndGrowingLosesNone)
{
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back("N" + std::to_string(i % 3000));  // 2,000 repeats
    lx::dos::NameIndex index(&names, NameOf);
    index.reserve(4);  // far too small: it grows
    for (uint32_t i = 0; i < names.size(); ++i) EXPECT_EQ(index.put(names[i], i), i < 3000 ? i : i - 3000);
    for (uint32_t i = 0; i < 3000; ++i) EXPECT_EQ(index.find(names[i]), i);
    EXPECT_EQ(index.find("N3000"), lx::dos::NameIndex::kNone);
    EXPECT_EQ(index.find(""), lx::dos::NameIndex::kNone);
    lx::dos::NameIndex empty(&names, NameOf);
    EXPECT_EQ(empty.find("N1"), lx::dos::NameIndex::kNone);
}

}  // namespace
