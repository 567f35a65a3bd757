// Read-only as the host decides it from an entry's status: the bits of the process's class.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos/host_status.h"

namespace {

struct WriteCase {
    const char* what;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool denied;
};

TEST(WriteRuleTest, TheClassOfTheProcessDecides)
{
    // The process: user 1000, group 100, also in group 27.
    const lx::dos::WriteRule user(1000, 100, {27, 100}, false);
    // Only one permission class is consulted: the owner's, else the group's, else that of the
    // others. It never falls through to a later one. With mode 0466 and owner 1000 the owner's
    // digit is 4, which has no write bit, so the write is denied even though the next two digits
    // are 6.
    const WriteCase cases[] = {
        {"owner may write", 1000, 5, 0644, false},
        {"owner may not, though group and others may", 1000, 100, 0466, true},
        {"group may write", 7, 100, 0464, false},
        {"a supplementary group may write", 7, 27, 0464, false},
        {"group may not, though others may", 7, 27, 0646, true},
        {"others may write", 7, 5, 0642, false},
        {"others may not", 7, 5, 0664, true},
        {"nobody may", 1000, 100, 0444, true},
    };
    for (const WriteCase& c : cases) {
        struct stat st {};
        st.st_uid = c.owner;
        st.st_gid = c.group;
        st.st_mode = S_IFREG | c.mode;
        EXPECT_EQ(user.denies(st), c.denied) << c.what;
        // Only the type bits change, so the answer must stay the same.
        st.st_mode = S_IFDIR | c.mode;
        EXPECT_EQ(user.denies(st), c.denied) << c.what << ", a directory";
    }
}

TEST(WriteRuleTest, RootWritesAnythingOnAWritableFileSystemOnly)
{
    struct stat st {};
    st.st_uid = 7;
    st.st_mode = S_IFREG | 0444;
    // The last constructor argument marks the file system read-only. Mode 0444 does not stop user
    // 0, but that flag does.
    EXPECT_FALSE(lx::dos::WriteRule(0, 0, {}, false).denies(st));
    EXPECT_TRUE(lx::dos::WriteRule(0, 0, {}, true).denies(st));
    // With 0666 no class lacks the write bit, so only the flag can be the cause of the denial.
    st.st_mode = S_IFREG | 0666;
    EXPECT_TRUE(lx::dos::WriteRule(1000, 100, {}, true).denies(st));
}

}  // namespace
