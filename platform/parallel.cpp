#include "platform/parallel.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace lx {

unsigned usable_cpus()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

void parallel_for(size_t count, size_t grain, const std::function<void(size_t, size_t)>& part, unsigned most)
{
    if (count == 0) return;
    size_t pieces = std::min<size_t>(
        {usable_cpus(), std::max(most, 1u), std::max<size_t>(1, count / std::max<size_t>(grain, 1))});
    if (pieces <= 1) {
        part(0, count);
        return;
    }
    auto bounds = [&](size_t i) { return count / pieces * i + std::min(i, count % pieces); };
    std::vector<std::thread> workers;
    workers.reserve(pieces - 1);
    std::vector<size_t> left;  // pieces no worker took
    for (size_t i = 1; i < pieces; ++i) {
        try {
            workers.emplace_back(part, bounds(i), bounds(i + 1));
        } catch (const std::system_error&) {
            left.push_back(i);
        }
    }
    part(bounds(0), bounds(1));
    for (size_t i : left) part(bounds(i), bounds(i + 1));
    for (std::thread& w : workers) w.join();
}

void fault_in(void* mapping, size_t bytes)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    constexpr size_t kGrainBytes = size_t{2} << 20;
    auto* base = static_cast<unsigned char*>(mapping);
    parallel_for(
        bytes / page, kGrainBytes / page,
        [base, page](size_t first, size_t end) {
            unsigned char* from = base + first * page;
            size_t length = (end - first) * page;
            if (madvise(from, length, MADV_POPULATE_WRITE) == 0) return;
            // Kernels before 5.14, or a refusal: a write to each page does the same, or faults later.
            for (size_t at = 0; at < length; at += page)
                *reinterpret_cast<volatile unsigned char*>(from + at) = 0;
        },
        kPageWorkers);
}

void release_pages(void* mapping, size_t bytes)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    constexpr size_t kGrainBytes = size_t{8} << 20;
    auto* base = static_cast<unsigned char*>(mapping);
    parallel_for(
        bytes / page, kGrainBytes / page,
        [base, page](size_t first, size_t end) {
            madvise(base + first * page, (end - first) * page, MADV_DONTNEED);
        },
        kPageWorkers);
}

}  // namespace lx
