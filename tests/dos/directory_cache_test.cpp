// The directory cache within small bounds: whatever it lets go or keeps only in compact form, a
// name handed out keeps its entry while the entry exists, and is refused to every other entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/dos/directory_cache.h"
#include "tests/support/host_tree.h"

namespace {

using lx::dos::DirectoryCache;

struct BoundedCase {
    const char* what;
    DirectoryCache::Bounds bounds;  // listings, entries, names with their host names, directories
};

void PrintTo(const BoundedCase& c, std::ostream* os)
{
    *os << c.what;
}

const BoundedCase kBoundedCases[] = {
    {"directories known past their bound", {2, 1000, 1000, 4}},
    {"names with their host names past their bound", {2, 1000, 3, 1000}},
    {"listings past their bound of entries", {1000, 12, 3, 1000}},
};

class BoundedCache : public testing::TestWithParam<BoundedCase> {};

// Directories d0 to d11 show pic.bmp as PIC.BMP; directory "many" shows f0.bmp to f9.bmp as F0.BMP
// to F9.BMP. Then every third pic.bmp goes and so do all the f files, which leaves their names to
// a listed directory; and each comes back as a case twin (PIC.BMP, F0.BMP...) whose own name was
// handed out for the other.
TEST_P(BoundedCache, NoNameHandedOutMovesOrPassesToAnotherEntry)
{
    lx::test::HostTree tree;
    DirectoryCache cache(GetParam().bounds);
    const int kDirectories = 12, kMany = 10;
    auto dir = [&](int i) { return tree.path("d" + std::to_string(i)); };
    for (int i = 0; i < kDirectories; ++i) tree.add("d" + std::to_string(i) + "/pic.bmp");
    for (int i = 0; i < kMany; ++i) tree.add("many/f" + std::to_string(i) + ".bmp");

    auto many = cache.get(tree.path("many"));
    ASSERT_TRUE(many);
    for (const lx::dos::DirEntry& e : many->entries()) many->hand_out(e);
    for (int i = 0; i < kDirectories; ++i) {
        auto listing = cache.get(dir(i));
        ASSERT_TRUE(listing);
        const lx::dos::DirEntry* pic = listing->find_host("pic.bmp");
        ASSERT_TRUE(pic);
        listing->hand_out(*pic);
        EXPECT_EQ(pic->dos.view(), "PIC.BMP");
    }
    many.reset();
    for (int i = 0; i < kMany; ++i) unlink(tree.path("many/f" + std::to_string(i) + ".bmp").c_str());
    for (int i = 0; i < kDirectories; i += 3) unlink((dir(i) + "/pic.bmp").c_str());
    ASSERT_TRUE(cache.get(tree.path("many")));  // read again: the names of entries gone are kept

    for (int i = 0; i < kMany; ++i) tree.add("many/F" + std::to_string(i) + ".BMP");
    for (int i = 0; i < kDirectories; ++i) tree.add("d" + std::to_string(i) + "/PIC.BMP");
    for (int i = 0; i < kDirectories; ++i) {
        SCOPED_TRACE("d" + std::to_string(i));
        auto listing = cache.get(dir(i));
        ASSERT_TRUE(listing);
        const lx::dos::DirEntry* twin = listing->find_host("PIC.BMP");
        ASSERT_TRUE(twin);
        EXPECT_NE(twin->dos.view(), "PIC.BMP");
        EXPECT_EQ(listing->find("PIC.BMP"), listing->find_host("pic.bmp"));  // the first one, or none
        if (i % 3) {
            EXPECT_TRUE(listing->find_host("pic.bmp"));
        }
    }
    auto again = cache.get(tree.path("many"));
    ASSERT_TRUE(again);
    for (const lx::dos::DirEntry& e : again->entries()) {
        EXPECT_NE(e.dos.view(), std::string(e.host)) << e.host;  // F0.BMP was f0.bmp's
        EXPECT_EQ(again->find(std::string(e.host)), nullptr) << e.host;
    }
    DirectoryCache::Kept kept = cache.kept();
    EXPECT_GT(kept.forgotten_names + kept.forgotten_directories, 0u);  // some went to the compact form
    EXPECT_LE(kept.bound_names, GetParam().bounds.bound_names);
}

INSTANTIATE_TEST_SUITE_P(Bounds, BoundedCache, testing::ValuesIn(kBoundedCases));

}  // namespace
