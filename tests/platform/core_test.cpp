/*
 * Checks two facilities whose state outlives a single call: a trace that hands each LX_TRACE call
 * to a recorder only while that recorder exists, and a resource table in which a later entry with
 * the same type and id takes the place of the earlier one.
 */
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/trace.h"

TEST(Trace, RecorderSeesCallsOnlyWhileAlive)
{
    LX_TRACE("Outside", 0, 1);
    // Declared outside the block so that the recorded names can still be compared once the
    // recorder is gone.
    std::vector<std::string> calls;
    {
        lx::TraceRecorder rec;
        LX_TRACE("DosOpen", 0, 7, 8);
        LX_TRACE("DosClose", 0, 7);
        calls = rec.calls();
        ASSERT_EQ(rec.entries().size(), 2u);
        EXPECT_EQ(rec.entries()[0].args, (std::vector<uintptr_t>{7, 8}));
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"DosOpen", "DosClose"}));
    EXPECT_FALSE(lx::trace_enabled());
}

TEST(Resources, FoundByTypeAndIdAndReplaced)
{
    static const uint8_t a[] = {1, 2}, b[] = {3};
    lx::ResourceEntry e[] = {{RT_MENU, 77, a, sizeof a}};
    lx::add_resources(e);
    EXPECT_EQ(lx::find_resource(RT_MENU, 77).size(), 2u);
    EXPECT_TRUE(lx::find_resource(RT_DIALOG, 77).empty());
    lx::ResourceEntry f[] = {{RT_MENU, 77, b, sizeof b}};
    lx::add_resources(f);
    EXPECT_EQ(lx::find_resource(RT_MENU, 77)[0], 3);
}
