#include "platform/gpi/stretch.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include <emmintrin.h>

namespace lx::gpi {
namespace {

// Reading the pels of a source row: 32-bit pels, or a bitmap's packed ones.
struct WholePels {
    using Row = const uint32_t*;
    static uint32_t at(Row row, size_t i) { return row[i]; }
    static const void* address(Row row, size_t i) { return row + i; }
};
struct Packed {
    using Row = const uint8_t*;
    static uint32_t at(Row row, size_t i) { return PackedPels::load_pel(row + 3 * i); }
    static const void* address(Row row, size_t i) { return row + 3 * i; }
};

// Targets of more bytes than this are written with streaming stores.
constexpr size_t kStreamingBytes = size_t{16} << 20;

// Which source index each visible target index takes along one axis.
struct AxisMap {
    int64_t first = 0;            // the first target index mapped
    std::vector<int32_t> source;  // source index of target index first + i
};

// Target span [t0, t1) over source span [s0, s1), visible target indexes [v0, v1), source indexes
// valid in [0, extent). The quotient is stepped, never divided per index: numerator (2d + 1) * S
// grows by 2S for each d, denominator 2D.
void map_axis(int64_t t0, int64_t t1, int64_t s0, int64_t s1, int64_t v0, int64_t v1, int64_t extent,
              AxisMap& map)
{
    map.source.clear();
    map.first = v0;
    uint64_t span_target = static_cast<uint64_t>(t1 - t0);
    uint64_t span_source = static_cast<uint64_t>(s1 - s0);
    if (v0 >= v1) return;
    uint64_t denominator = 2 * span_target;
    unsigned __int128 start =
        static_cast<unsigned __int128>(2 * static_cast<uint64_t>(v0 - t0) + 1) * span_source;
    uint64_t quotient = static_cast<uint64_t>(start / denominator);
    uint64_t remainder = static_cast<uint64_t>(start % denominator);
    uint64_t step = 2 * span_source;
    uint64_t step_quotient = step / denominator;
    uint64_t step_remainder = step % denominator;

    map.source.reserve(static_cast<size_t>(v1 - v0));
    int64_t leading_invalid = 0;
    for (int64_t v = v0; v < v1; ++v) {
        int64_t index = s0 + static_cast<int64_t>(quotient);
        if (index >= extent) break;  // only rises from here
        if (index < 0) {
            ++leading_invalid;
            map.source.push_back(0);
        } else {
            map.source.push_back(static_cast<int32_t>(index));
        }
        quotient += step_quotient;
        remainder += step_remainder;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++quotient;
        }
    }
    map.source.erase(map.source.begin(), map.source.begin() + leading_invalid);
    map.first += leading_invalid;
}

// One target row from one source row through the column table. The next source row is prefetched
// along the way, one cache line every `prefetch_every` target pels.
template <class Pels>
void gather_row(uint32_t* target, typename Pels::Row source, const int32_t* columns, size_t count,
                typename Pels::Row next_source, size_t prefetch_every)
{
    size_t i = 0;
    while (i < count) {
        size_t end = std::min(count, i + prefetch_every);
        if (next_source) __builtin_prefetch(Pels::address(next_source, static_cast<size_t>(columns[i])));
        for (; i < end; ++i) target[i] = Pels::at(source, static_cast<size_t>(columns[i]));
    }
}

// An enlarging column map as runs: source column first + k fills lengths[k] target pels.
struct ColumnRuns {
    int32_t first = 0;
    std::vector<uint32_t> lengths;
};

void make_runs(const std::vector<int32_t>& columns, ColumnRuns& runs)
{
    runs.first = columns.front();
    runs.lengths.assign(1, 0);
    int32_t current = runs.first;
    for (int32_t c : columns) {
        if (c != current) {
            runs.lengths.push_back(0);
            current = c;
        }
        ++runs.lengths.back();
    }
}

// One target row of an enlargement, a run at a time: each run is written eight pels at a go and
// the next run overwrites what went past it, so `target` needs 8 pels of room past the row.
template <class Pels>
void expand_row(uint32_t* target, typename Pels::Row source, const ColumnRuns& runs)
{
    size_t from = static_cast<size_t>(runs.first);
    for (uint32_t length : runs.lengths) {
        __m128i pel = _mm_set1_epi32(static_cast<int>(Pels::at(source, from++)));
        uint32_t* end = target + length;
        do {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target), pel);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4), pel);
            target += 8;
        } while (target < end);
        target = end;
    }
}

// The next source row that differs from that of target row i, walking down; nullptr at the end.
template <class Source>
auto next_source_row(const Source& source, const AxisMap& rows, size_t i) -> decltype(source.row(0))
{
    for (size_t k = i; k-- > 0;)
        if (rows.source[k] != rows.source[i]) return source.row(rows.source[k]);
    return nullptr;
}

// Copies a row with stores that bypass the cache: the target is not read first, and rows of a
// large target do not push everything else out of the cache.
void stream_row(uint32_t* target, const uint32_t* source, size_t count)
{
    size_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(target + i) & 15) != 0; ++i) target[i] = source[i];
    for (; i + 16 <= count; i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 4));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 8));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 12));
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + i + 4), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + i + 8), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + i + 12), d);
    }
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)));
    for (; i < count; ++i) target[i] = source[i];
}

template <class Pels, class Source>
void stretch_rows(const Surface& target, const RECTL& target_rect, const RECTL& clip, const Source& source,
                  const RECTL& source_rect)
{
    if (!target.top || !source.top) return;
    if (target_rect.xRight <= target_rect.xLeft || target_rect.yTop <= target_rect.yBottom) return;
    if (source_rect.xRight <= source_rect.xLeft || source_rect.yTop <= source_rect.yBottom) return;

    RECTL visible = target.clip(rect_intersect(target_rect, clip));
    if (rect_empty(visible)) return;
    int64_t x0 = visible.xLeft, x1 = visible.xRight, y0 = visible.yBottom, y1 = visible.yTop;

    static thread_local AxisMap columns, rows;
    map_axis(target_rect.xLeft, target_rect.xRight, source_rect.xLeft, source_rect.xRight, x0, x1, source.cx,
             columns);
    map_axis(target_rect.yBottom, target_rect.yTop, source_rect.yBottom, source_rect.yTop, y0, y1, source.cy,
             rows);
    size_t count = columns.source.size();
    if (count == 0 || rows.source.empty()) return;

    size_t bytes = count * sizeof(uint32_t);
    int64_t source_span = int64_t{source_rect.xRight} - source_rect.xLeft;
    int64_t target_span = int64_t{target_rect.xRight} - target_rect.xLeft;
    bool identity = source_span == target_span;
    size_t prefetch_every = static_cast<size_t>(std::max<int64_t>(1, 16 * target_span / source_span));
    const int32_t* column = columns.source.data();

    // Top row first, as the pels lie in memory. A row that maps to the source row of the one before
    // is a copy of that one. Enlarged rows are expanded run by run into a row of their own; targets
    // larger than the cache are written past it.
    bool streaming = bytes * rows.source.size() > kStreamingBytes;
    bool enlarging = source_span < target_span;
    static thread_local std::vector<uint32_t> scratch;
    static thread_local ColumnRuns runs;
    if (!identity || !std::is_same_v<Pels, WholePels>) scratch.resize(count + 8);
    if (enlarging) make_runs(columns.source, runs);
    const uint32_t* previous = nullptr;
    int32_t previous_source = -1;
    for (size_t i = rows.source.size(); i-- > 0;) {
        int32_t source_row = rows.source[i];
        uint32_t* out =
            target.row(static_cast<int32_t>(rows.first + static_cast<int64_t>(i))) + columns.first;
        const uint32_t* from;
        if (source_row == previous_source) {
            from = previous;
        } else if (identity && std::is_same_v<Pels, WholePels>) {
            from =
                reinterpret_cast<const uint32_t*>(Pels::address(source.row(source_row), size_t(column[0])));
        } else if (identity) {
            unpack_row(static_cast<const uint8_t*>(Pels::address(source.row(source_row), size_t(column[0]))),
                       scratch.data(), count);
            from = scratch.data();
        } else if (enlarging) {
            expand_row<Pels>(scratch.data(), source.row(source_row), runs);
            from = scratch.data();
        } else {
            uint32_t* into = streaming ? scratch.data() : out;
            gather_row<Pels>(into, source.row(source_row), column, count, next_source_row(source, rows, i),
                             prefetch_every);
            from = into;
        }
        if (streaming) {
            stream_row(out, from, count);
        } else if (from != out) {
            std::memcpy(out, from, bytes);
        }
        previous = from;
        previous_source = source_row;
    }
    if (streaming) _mm_sfence();
}

}  // namespace

void stretch_copy(const Surface& target, const RECTL& target_rect, const RECTL& clip, const Surface& source,
                  const RECTL& source_rect)
{
    stretch_rows<WholePels>(target, target_rect, clip, source, source_rect);
}

void stretch_copy(const Surface& target, const RECTL& target_rect, const RECTL& clip,
                  const PackedPels& source, const RECTL& source_rect)
{
    stretch_rows<Packed>(target, target_rect, clip, source, source_rect);
}

}  // namespace lx::gpi
