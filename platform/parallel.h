// Work that one platform call spreads over worker threads and finishes before it returns. The
// program never sees the workers: they exist only inside the call.
#pragma once

#include <cstddef>
#include <functional>

namespace lx {

// Workers for work that faults in fresh pages: they contend on the kernel's page lists, and on
// 15 CPUs 4 to 8 of them fault a fresh block in two to three times faster than 15 do.
inline constexpr unsigned kPageWorkers = 8;

// When work goes to workers, and the least each worker takes.
// Mappings of at least this many bytes fault their pages in, and give them back, on workers.
inline constexpr size_t kPagesOnWorkersBytes = size_t{8} << 20;
// Rows of a bitmap conversion: 4 MiB of bitmap a worker at least.
inline constexpr size_t kRowsGrainPels = size_t{1} << 20;
// Directory listings at least this long have the status of their entries taken on workers.
inline constexpr size_t kStatusOnWorkersEntries = 4096;
inline constexpr size_t kStatusGrainEntries = 1024;

// The host's page size; `whole_pages` rounds a length up to whole pages.
size_t page_size();
inline size_t whole_pages(size_t bytes)
{
    size_t page = page_size();
    return (bytes + page - 1) / page * page;
}

// The CPUs this process may run on (at least 1).
unsigned usable_cpus();

// Runs `part(begin, end)` over [0, count) in up to `most` (and `usable_cpus()`, and 64) contiguous
// pieces, each at least `grain` long, the first on the calling thread, and returns when all have
// ended. A worker that cannot be started leaves its piece to the calling thread. `part` must not
// throw.
void parallel_for(size_t count, size_t grain, const std::function<void(size_t, size_t)>& part,
                  unsigned most = 64);

// Makes every page of a fresh anonymous mapping resident and writable, the pages spread over
// workers: the kernel clears them on several CPUs at once. `bytes` a multiple of the page size.
void fault_in(void* mapping, size_t bytes);

// Fresh memory that a worker is about to write is made resident this much at a time, just before it
// writes it: one call for many pages instead of a fault for each (each fault is an exception, which
// on a virtual machine costs about as much as clearing the page), and the band still in the
// worker's cache when it writes there. On 2 CPUs it took the rows of a 24-bit 8192 x 8192 file
// from 162-191 ms to 156-170 ms (medians 177 and 159), 150-170 to 106-131 on a quieter machine.
inline constexpr size_t kPrefaultBand = size_t{256} << 10;

// Makes the pages covering [at, at + bytes) resident and writable, on the calling thread. Only
// a hint: where the system refuses, the pages fault in when they are written.
void prefault(void* at, size_t bytes);

// Gives the pages of a mapping about to be unmapped back to the system, spread over workers, so
// that the unmap itself has little left to do.
void release_pages(void* mapping, size_t bytes);

}  // namespace lx
