// Drawing through presentation spaces: erasing the paint area and the stretching bit-block transfer.
#include <cstdint>
#include <new>
#include <vector>

#include "platform/gpi/objects.h"
#include "platform/gpi/stretch.h"
#include "platform/trace.h"

using namespace lx::gpi;
using lx::Surface;

namespace {

// Fills row by row because the area may be a part of a wider surface, whose rows do not follow
// each other directly.
void Fill(const Surface& area, uint32_t colour)
{
    for (int32_t y = 0; y < area.cy; ++y) {
        uint32_t* row = area.row(y);
        std::fill(row, row + area.cx, colour);
    }
}

// Points 0 and 1 are the target's corners, point 2 and an optional point 3 the source's. Each
// GPI_ERROR return comes before the first pel is written.
LONG BitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptl, LONG lRop)
{
    Surface target, source;
    RECTL clip;
    if ((lCount != 3 && lCount != 4) || !aptl || lRop != ROP_SRCCOPY) return GPI_ERROR;
    if (!ps_target(hpsTarget, &target, &clip) || !ps_target(hpsSource, &source, nullptr)) return GPI_ERROR;

    RECTL target_rect{aptl[0].x, aptl[0].y, aptl[1].x, aptl[1].y};
    RECTL source_rect;
    if (lCount == 4) {
        source_rect = RECTL{aptl[2].x, aptl[2].y, aptl[3].x, aptl[3].y};
    } else {
        // Three points: the source is as large as the target.
        int64_t right = int64_t{aptl[2].x} + aptl[1].x - aptl[0].x;
        // Worked out in 64 bits and checked before narrowing. A target from (10,20) to (110,70)
        // with a source at (5,5) gives right 105 and top 55.
        int64_t top = int64_t{aptl[2].y} + aptl[1].y - aptl[0].y;
        if (right < INT32_MIN || right > INT32_MAX || top < INT32_MIN || top > INT32_MAX) return GPI_ERROR;
        source_rect = RECTL{aptl[2].x, aptl[2].y, static_cast<LONG>(right), static_cast<LONG>(top)};
    }

    // A copy within one bitmap reads from a snapshot, so no pel is read after it was written.
    std::vector<uint32_t> snapshot;
    // Compares the pels, not the handles, so two spaces that share one surface are caught as well.
    if (source.top == target.top) {
        try {
            snapshot.resize(static_cast<size_t>(source.cx) * static_cast<size_t>(source.cy));
        } catch (const std::bad_alloc&) {
            return GPI_ERROR;
        }
        for (int32_t y = 0; y < source.cy; ++y)
            std::copy(source.row(y), source.row(y) + source.cx,
                      snapshot.begin() + static_cast<ptrdiff_t>(source.cy - 1 - y) * source.cx);
        // The rows were stored highest first, as a Surface expects: with cy 3, row 0 starts at 2 *
        // cx. The source now points into the snapshot, which is declared outside this block to
        // live through the copy.
        source = Surface{snapshot.data(), source.cx, source.cy, source.cx};
    }
    stretch_copy(target, target_rect, clip, source, source_rect);
    // Neither lookup is checked for null, as ps_target has already found both handles.
    PresentationSpace* to = find_ps(hpsTarget);
    if (to->kind == PresentationSpace::Kind::Window &&
        find_ps(hpsSource)->kind == PresentationSpace::Kind::Memory)
        to->drew_bitmap = true;
    return GPI_OK;
}

}  // namespace

BOOL GpiErase(HPS hps)
{
    BOOL ok = FALSE;
    Surface surface;
    RECTL clip;
    if (ps_target(hps, &surface, &clip)) {
        PresentationSpace* ps = find_ps(hps);
        // Limited to the clip for a window space; for a memory space the clip is the whole bitmap.
        Fill(surface.sub(clip), ps->background);
        ok = TRUE;
    }
    LX_TRACE("GpiErase", ok, hps);
    return ok;
}

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints, LONG lRop,
               ULONG flOptions)
{
    // The work sits in a helper so that its early error returns are traced too.
    LONG result = BitBlt(hpsTarget, hpsSource, lCount, aptlPoints, lRop);
    LX_TRACE("GpiBitBlt", static_cast<ULONG>(result), hpsTarget, hpsSource, static_cast<ULONG>(lCount),
             reinterpret_cast<uintptr_t>(aptlPoints), static_cast<ULONG>(lRop), flOptions);
    return result;
}
