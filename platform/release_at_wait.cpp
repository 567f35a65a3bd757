#include "platform/release_at_wait.h"

#include <sys/mman.h>

#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/parallel.h"

namespace lx {
namespace {

struct Region {
    void* mapping;
    size_t bytes;
};

void unmap_now(const Region& r)
{
    if (r.bytes >= kPagesOnWorkersBytes) release_pages(r.mapping, r.bytes);
    munmap(r.mapping, r.bytes);
}

// The regions left for the next wait, oldest first.
struct WaitingRegions {
    std::mutex lock;
    std::vector<Region> regions;
    size_t bytes = 0;
};

// Never destroyed: the other services' state, torn down at exit in any order, still hands its
// memory here; what waits then goes with the process.
WaitingRegions& waiting()
{
    static union Never {
        WaitingRegions w;
        Never() : w() {}
        ~Never() {}
    } never;
    return never.w;
}

}  // namespace

void unmap_at_wait(void* mapping, size_t bytes)
{
    if (!mapping || bytes == 0) return;
    Region region{mapping, bytes};
    if (bytes < kReleaseAtWaitBytes || bytes > kMostWaitingBytes) return unmap_now(region);
    WaitingRegions& w = waiting();
    std::lock_guard<std::mutex> hold(w.lock);
    while (!w.regions.empty() && w.bytes + bytes > kMostWaitingBytes) {
        unmap_now(w.regions.front());
        w.bytes -= w.regions.front().bytes;
        w.regions.erase(w.regions.begin());
    }
    try {
        w.regions.push_back(region);
        w.bytes += bytes;
    } catch (const std::bad_alloc&) {
        unmap_now(region);
    }
}

void release_before_wait()
{
    std::vector<Region> due;
    {
        WaitingRegions& w = waiting();
        std::lock_guard<std::mutex> hold(w.lock);
        if (w.regions.empty()) return;
        due.swap(w.regions);
        w.bytes = 0;
    }
    for (const Region& r : due) unmap_now(r);
}

size_t bytes_waiting_for_release()
{
    WaitingRegions& w = waiting();
    std::lock_guard<std::mutex> hold(w.lock);
    return w.bytes;
}

}  // namespace lx
