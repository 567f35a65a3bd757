// Work that one call spreads over worker threads.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/parallel.h"

namespace {

// Work spread over workers is all done, once each, also when no worker can be started: here the
// address space has no room left for a thread's stack.
TEST(ParallelForTest, WorkOfWorkersThatCannotStartIsDoneByTheCaller)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#else
    for (bool room : {true, false}) {
        SCOPED_TRACE(room ? "workers start" : "no worker starts");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::vector<int> done(100000, 0);
            if (!room) {
                long pages = 0;
                FILE* f = std::fopen("/proc/self/statm", "r");
                if (!f || std::fscanf(f, "%ld", &pages) != 1) _exit(3);
                std::fclose(f);
                rlimit tight{rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (64 << 10), RLIM_INFINITY};
                if (setrlimit(RLIMIT_AS, &tight) != 0) _exit(4);
            }
            lx::parallel_for(done.size(), 1000, [&](size_t first, size_t end) {
                for (size_t i = first; i < end; ++i) ++done[i];
            });
            for (int d : done)
                if (d != 1) _exit(1);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
#endif
}

}  // namespace
