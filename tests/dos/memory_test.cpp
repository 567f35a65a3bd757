// Huge blocks and the selector arithmetic that reaches them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dos/testing.h"
#include "platform/os2.h"
#include "platform/release_at_wait.h"

namespace {

// Segment i of a huge block is reached through the selector sel + (i << shift()), so the tests ask
// for the shift instead of assuming one.
USHORT shift()
{
    USHORT s = 99;
    EXPECT_EQ(DosGetHugeShift(&s), 0);
    return s;
}

TEST(HugeMemoryTest, SizesUpTo1GiB)
{
    struct Row {
        USHORT segments;
        USHORT partial;
        bool ok;
    };
    // The limit is exact: 16384 segments of 64 KiB make 1 GiB and are granted, one byte more is
    // refused. A request for no bytes at all succeeds too.
    const Row rows[] = {{0, 0, true},      {0, 1, true},       {1, 0, true},
                        {1, 1, true},      {100, 65535, true}, {16384, 0, true},
                        {16384, 1, false}, {16385, 0, false},  {0xFFFF, 0xFFFF, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.segments << "+" << r.partial);
        SEL sel = 0;
        USHORT rc = DosAllocHuge(r.segments, r.partial, &sel, 0, SEG_NONSHARED);
        EXPECT_EQ(rc == 0, r.ok);
        if (rc) continue;
        EXPECT_NE(sel, 0);
        // The last byte of the block is reachable, the one behind it is not.
        size_t bytes = size_t{r.segments} * 65536 + r.partial;
        if (bytes) {
            // Splits the byte's position into segment and offset. For the row 1+1 the block has
            // 65537 bytes, so last is 65536, which gives segment 1 and offset 0.
            size_t last = bytes - 1;
            auto* p = static_cast<unsigned char*>(
                MAKEP(static_cast<SEL>(sel + ((last >> 16) << shift())), static_cast<USHORT>(last & 0xFFFF)));
            ASSERT_NE(p, nullptr);
            *p = 0x5A;
        }
        // The address directly behind the block, at offset bytes, is still given out as an end
        // pointer. The first one refused is therefore bytes + 1.
        size_t past = bytes + 1;
        EXPECT_EQ(
            MAKEP(static_cast<SEL>(sel + ((past >> 16) << shift())), static_cast<USHORT>(past & 0xFFFF)),
            nullptr);
        EXPECT_EQ(DosFreeSeg(sel), 0);
    }
    EXPECT_NE(DosAllocHuge(1, 0, nullptr, 0, 0), 0);
}

TEST(HugeMemoryTest, SegmentsAreConsecutiveInOneBlock)
{
    SEL sel = 0;
    ASSERT_EQ(DosAllocHuge(3, 100, &sel, 0, 0), 0);
    const USHORT s = shift();
    // The shift must be at least 1 for sel + 1 to fall between two segments' selectors, which a
    // check further down relies on.
    ASSERT_GT(s, 0);
    auto* base = static_cast<unsigned char*>(MAKEP(sel, 0));
    ASSERT_NE(base, nullptr);
    // Four selectors for three whole segments: the fourth reaches the partial one of 100 bytes.
    // The next loop stops at three, because offset 32768 lies beyond those 100 bytes.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(MAKEP(static_cast<SEL>(sel + (i << s)), 0), base + i * 65536);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(MAKEP(static_cast<SEL>(sel + (i << s)), 32768), base + i * 65536 + 32768);
    }
    std::memset(base, 1, 3 * 65536 + 100);
    EXPECT_EQ(MAKEP(static_cast<SEL>(sel + (3 << s)), 100), base + 3 * 65536 + 100);  // one past the end
    EXPECT_EQ(MAKEP(static_cast<SEL>(sel + (3 << s)), 101), nullptr);
    EXPECT_EQ(MAKEP(static_cast<SEL>(sel + (4 << s)), 0), nullptr);
    EXPECT_EQ(MAKEP(static_cast<SEL>(sel + 1), 0), nullptr);  // not a segment's selector
    EXPECT_EQ(MAKEP(0, 0), nullptr);

    EXPECT_NE(DosFreeSeg(static_cast<SEL>(sel + (1 << s))), 0);  // only the first selector frees
    EXPECT_EQ(DosFreeSeg(sel), 0);
    // Freeing makes the selector invalid at once, so it no longer gives an address and a second
    // free is an error, as is freeing selector 0.
    EXPECT_EQ(MAKEP(sel, 0), nullptr);
    EXPECT_NE(DosFreeSeg(sel), 0);
    EXPECT_NE(DosFreeSeg(0), 0);
}

TEST(HugeMemoryTest, ZeroBytesGiveABlockWithNothingToRead)
{
    SEL sel = 0;
    ASSERT_EQ(DosAllocHuge(0, 0, &sel, 0, 0), 0);
    EXPECT_NE(sel, 0);
    // In an empty block offset 0 is already the end pointer, so it is not null, while offset 1 is
    // refused.
    EXPECT_NE(MAKEP(sel, 0), nullptr);
    EXPECT_EQ(MAKEP(sel, 1), nullptr);
    EXPECT_EQ(DosFreeSeg(sel), 0);
}

TEST(HugeMemoryTest, SelectorSpaceRunsOutCleanly)
{
    SEL big = 0, other = 0;
    ASSERT_EQ(DosAllocHuge(16384, 0, &big, 0, 0), 0);
    // The selector of the last segment, number 16383, must still fit into 16 bits. The sum is made
    // in size_t because a SEL would wrap and hide an overflow.
    EXPECT_LE(size_t{big} + (size_t{16383} << shift()), 0xFFFFu);
    SEL second = 0;
    EXPECT_NE(DosAllocHuge(16384, 0, &second, 0, 0), 0);  // a second 1 GiB block has no selectors
    // A small block still finds a selector beside the largest one.
    ASSERT_EQ(DosAllocHuge(1, 0, &other, 0, 0), 0);
    EXPECT_NE(other, big);
    EXPECT_EQ(DosFreeSeg(big), 0);
    EXPECT_EQ(DosFreeSeg(other), 0);
    // The same request failed above, so its success now shows that freeing gave the selectors
    // back.
    ASSERT_EQ(DosAllocHuge(16384, 0, &second, 0, 0), 0);
    EXPECT_EQ(DosFreeSeg(second), 0);
}

TEST(HugeMemoryTest, ReusedBlockIsWholeAgain)
{
    SEL a = 0, b = 0;
    ASSERT_EQ(DosAllocHuge(64, 0, &a, 0, 0), 0);
    std::memset(MAKEP(a, 0), 0x11, 64 * 65536);
    ASSERT_EQ(DosFreeSeg(a), 0);
    ASSERT_EQ(DosAllocHuge(32, 5, &b, 0, 0), 0);
    auto* p = static_cast<unsigned char*>(MAKEP(b, 0));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x22, 32 * 65536 + 5);
    EXPECT_EQ(MAKEP(static_cast<SEL>(b + (32 << shift())), 6), nullptr);
    EXPECT_EQ(DosFreeSeg(b), 0);
}

// The sanitizers' shadow memory needs an unlimited address space.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(HugeMemoryTest, FailedAllocationIsAnErrorResult)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        lx::dos::reset_for_tests("", "/");  // no mapping kept from earlier tests
        lx::release_before_wait();          // nor one left for the next wait
        rlimit limit{256u << 20, 256u << 20};
        setrlimit(RLIMIT_AS, &limit);
        SEL sel = 0;
        _exit(DosAllocHuge(8192, 0, &sel, 0, 0) != 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace

// Resident memory of this process in bytes.
static size_t Resident()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    // A result of 0 makes the growth check in the test fail instead of passing unnoticed.
    if (!f) return 0;
    // The second field of statm is the resident size, counted in pages.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// A large block is resident as soon as it is allocated (its pages are faulted in at once), zero,
// and gives its memory back once freed, by the next wait for input: nothing of it is kept for a
// next block.
TEST(HugeMemoryTest, LargeBlocksAreResidentWhileAllocatedOnly)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer keeps memory of its own resident for every worker thread";
#endif
    const USHORT segments = 1024;  // 64 MiB
    const size_t bytes = size_t{segments} << 16;
    size_t before = Resident();
    SEL sel = 0;
    ASSERT_EQ(DosAllocHuge(segments, 0, &sel, 0, SEG_NONSHARED), 0);
    EXPECT_GE(Resident(), before + bytes * 9 / 10);
    for (USHORT i = 0; i < segments; i += 97) {
        auto* p = static_cast<unsigned char*>(MAKEP(static_cast<SEL>(sel + (i << shift())), 0));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[0] | p[65535], 0);
        p[0] = 1;
    }
    ASSERT_EQ(DosFreeSeg(sel), 0);
    EXPECT_GE(lx::bytes_waiting_for_release(), bytes);
    lx::release_before_wait();  // what the wait for input does before it sleeps
    EXPECT_EQ(lx::bytes_waiting_for_release(), 0u);
    EXPECT_LT(Resident(), before + bytes / 10);
}
