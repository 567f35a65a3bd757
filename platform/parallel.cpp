#include "platform/parallel.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <latch>
#include <thread>

namespace lx {

size_t page_size()
{
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

unsigned usable_cpus()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Workers run small loops: a small stack, which the C library keeps for the next worker, spares
// mapping and unmapping one per thread (and the TLB shootdowns the unmapping sends).
constexpr size_t kWorkerStack = size_t{256} << 10;
constexpr size_t kMostPieces = 64;
// Pages a worker at least faults in, and gives back.
constexpr size_t kFaultInGrainBytes = size_t{2} << 20;
constexpr size_t kReleaseGrainBytes = size_t{8} << 20;

struct Piece {
    const std::function<void(size_t, size_t)>* part;
    std::latch* go;
    size_t first, end;
};

void* run_piece(void* arg)
{
    const Piece& p = *static_cast<const Piece*>(arg);
    p.go->wait();
    (*p.part)(p.first, p.end);
    return nullptr;
}

}  // namespace

void parallel_for(size_t count, size_t grain, const std::function<void(size_t, size_t)>& part, unsigned most)
{
    if (count == 0) return;
    size_t pieces = std::min<size_t>({usable_cpus(), std::max(most, 1u), kMostPieces,
                                      std::max<size_t>(1, count / std::max<size_t>(grain, 1))});
    if (pieces <= 1) {
        part(0, count);
        return;
    }
    auto bounds = [&](size_t i) { return count / pieces * i + std::min(i, count % pieces); };
    // The workers start together once all exist: a thread's stack is mapped under the lock that
    // faulting pages in holds, so starting one while others fault would wait for them. Nothing
    // here allocates, so that short memory only costs the workers.
    std::latch go(1);
    std::array<Piece, kMostPieces> work;
    std::array<pthread_t, kMostPieces> workers;
    std::array<bool, kMostPieces> started{};
    pthread_attr_t attr;
    bool attr_ok = pthread_attr_init(&attr) == 0;
    if (attr_ok) pthread_attr_setstacksize(&attr, kWorkerStack);
    for (size_t i = 0; i < pieces; ++i) {
        work[i] = Piece{&part, &go, bounds(i), bounds(i + 1)};
        if (i > 0 && attr_ok) started[i] = pthread_create(&workers[i], &attr, run_piece, &work[i]) == 0;
    }
    if (attr_ok) pthread_attr_destroy(&attr);
    go.count_down();
    for (size_t i = 0; i < pieces; ++i) {
        if (!started[i]) part(work[i].first, work[i].end);  // the caller's own, and any left over
    }
    for (size_t i = 1; i < pieces; ++i) {
        if (started[i]) pthread_join(workers[i], nullptr);
    }
}

namespace {

// part(from, length) over the mapping's whole pages, in bands of about grain_bytes on the page workers.
template <class Part>
void over_pages(void* mapping, size_t bytes, size_t grain_bytes, Part part)
{
    const size_t page = page_size();
    auto* base = static_cast<unsigned char*>(mapping);
    parallel_for(
        bytes / page, grain_bytes / page,
        [base, page, &part](size_t first, size_t end) {
            part(base + first * page, (end - first) * page, page);
        },
        kPageWorkers);
}

}  // namespace

void fault_in(void* mapping, size_t bytes)
{
    over_pages(mapping, bytes, kFaultInGrainBytes, [](unsigned char* from, size_t length, size_t page) {
        if (madvise(from, length, MADV_POPULATE_WRITE) == 0) return;
        // Kernels before 5.14, or a refusal: a write to each page does the same, or faults later.
        for (size_t at = 0; at < length; at += page)
            *reinterpret_cast<volatile unsigned char*>(from + at) = 0;
    });
}

void prefault(void* at, size_t bytes)
{
    const uintptr_t page = page_size();
    uintptr_t from = reinterpret_cast<uintptr_t>(at) / page * page;
    uintptr_t end = (reinterpret_cast<uintptr_t>(at) + bytes + page - 1) / page * page;
    if (from < end) madvise(reinterpret_cast<void*>(from), end - from, MADV_POPULATE_WRITE);
}

void release_pages(void* mapping, size_t bytes)
{
    over_pages(mapping, bytes, kReleaseGrainBytes,
               [](unsigned char* from, size_t length, size_t) { madvise(from, length, MADV_DONTNEED); });
}

}  // namespace lx
