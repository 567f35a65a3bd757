// Drawing through presentation spaces: erasing the paint area and the stretching bit-block transfer.
#include <cstdint>
#include <new>
#include <vector>

#include "platform/gpi/objects.h"
#include "platform/gpi/stretch.h"
#include "platform/trace.h"

using namespace lx::gpi;
using lx::Surface;
using lx::gpi::PackedPels;

namespace {

// Fills and copies rectangles of pels, in a window's 32-bit surface or in a bitmap's packed rows.
// PelsOf turns a handle into one of these two forms, and the later steps branch on its packed
// flag. BitBlt checks its arguments, resolves both ends, works out the rectangles, takes a
// snapshot when both ends share their pels, and then picks one of four pairings of source and
// target. Packed targets go through StretchIntoBitmap, so stretch_copy writes to 32-bit surfaces
// only.
void Fill(const Surface& area, uint32_t colour)
{
    for (int32_t y = 0; y < area.cy; ++y) {
        uint32_t* row = area.row(y);
        std::fill(row, row + area.cx, colour);
    }
}

// The right and top edges are exclusive: xLeft 0 and xRight 3 set pels 0, 1 and 2. Nothing is
// clipped here, so the area must lie within the bitmap.
void Fill(const PackedPels& pels, const RECTL& area, uint32_t colour)
{
    for (int32_t y = area.yBottom; y < area.yTop; ++y)
        for (int32_t x = area.xLeft; x < area.xRight; ++x) pels.set_pel(x, y, colour);
}

// What a blit reads or writes: a window's pels, or the packed pels of a memory PS's bitmap.
struct Pels {
    // Tells which of the next two members holds the pels.
    bool packed = false;
    Surface window;
    PackedPels bitmap;
    RECTL bounds{};  // what drawing may touch
};

// Fails for a handle that names no space and for a memory space without a bitmap. A window is
// bounded by its clip, a bitmap by its own size.
bool PelsOf(HPS hps, Pels* pels)
{
    if (ps_target(hps, &pels->window, &pels->bounds)) return true;
    if (!ps_bitmap(hps, &pels->bitmap)) return false;
    pels->packed = true;
    pels->bounds = RECTL{0, 0, pels->bitmap.cx, pels->bitmap.cy};
    return true;
}

// Into a bitmap: the part that may change is unpacked into 32-bit pels, drawn on and packed
// again; pels that the copy leaves alone keep their value.
template <class Source>
LONG StretchIntoBitmap(const PackedPels& target, const RECTL& target_rect, const RECTL& bounds,
                       const Source& source, const RECTL& source_rect)
{
    RECTL part =
        lx::rect_intersect(lx::rect_intersect(target_rect, bounds), RECTL{0, 0, target.cx, target.cy});
    // A target wholly outside the bitmap is a success that changes nothing.
    if (lx::rect_empty(part)) return GPI_OK;
    int32_t cx = part.xRight - part.xLeft, cy = part.yTop - part.yBottom;
    std::vector<uint32_t> pels;
    try {
        pels.resize(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    } catch (const std::bad_alloc&) {
        return GPI_ERROR;
    }
    Surface area{pels.data(), cx, cy, cx};
    for (int32_t y = 0; y < cy; ++y)
        unpack_row(target.row(part.yBottom + y) + 3 * static_cast<ptrdiff_t>(part.xLeft), area.row(y),
                   static_cast<size_t>(cx));
    // Moves a rectangle to the origin of the unpacked part. For a target of 10..50 in a bitmap 40
    // wide, part is 10..40 and the target becomes 0..40, clipped to 0..30. The whole target is
    // passed on, not the clipped one, so that the scale stays the same.
    auto shifted = [&](const RECTL& r) {
        return RECTL{r.xLeft - part.xLeft, r.yBottom - part.yBottom, r.xRight - part.xLeft,
                     r.yTop - part.yBottom};
    };
    stretch_copy(area, shifted(target_rect), RECTL{0, 0, cx, cy}, source, source_rect);
    for (int32_t y = 0; y < cy; ++y)
        pack_row(area.row(y), target.row(part.yBottom + y) + 3 * static_cast<ptrdiff_t>(part.xLeft),
                 static_cast<size_t>(cx));
    return GPI_OK;
}

LONG BitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptl, LONG lRop)
{
    Pels target, source;
    if ((lCount != 3 && lCount != 4) || !aptl || lRop != ROP_SRCCOPY) return GPI_ERROR;
    if (!PelsOf(hpsTarget, &target) || !PelsOf(hpsSource, &source)) return GPI_ERROR;

    RECTL target_rect{aptl[0].x, aptl[0].y, aptl[1].x, aptl[1].y};
    RECTL source_rect;
    if (lCount == 4) {
        source_rect = RECTL{aptl[2].x, aptl[2].y, aptl[3].x, aptl[3].y};
    } else {
        // Three points: the source is as large as the target.
        int64_t right = int64_t{aptl[2].x} + aptl[1].x - aptl[0].x;
        int64_t top = int64_t{aptl[2].y} + aptl[1].y - aptl[0].y;
        // The sums are taken in 64 bits because they can leave the range of a LONG. A target of
        // 10..50 with its source at 5 gives right = 5 + 50 - 10 = 45.
        if (right < INT32_MIN || right > INT32_MAX || top < INT32_MIN || top > INT32_MAX) return GPI_ERROR;
        source_rect = RECTL{aptl[2].x, aptl[2].y, static_cast<LONG>(right), static_cast<LONG>(top)};
    }

    // A copy within one bitmap or window reads from a snapshot, so no pel is read after it was
    // written.
    std::vector<uint32_t> snapshot;
    // Compares the address of the top row and not the handles, so two spaces over the same pels
    // count as one.
    bool same = source.packed ? target.packed && source.bitmap.top == target.bitmap.top
                              : !target.packed && source.window.top == target.window.top;
    if (same) {
        // The whole source is copied, not just source_rect, so that source_rect needs no shifting.
        int32_t cx = source.packed ? source.bitmap.cx : source.window.cx;
        int32_t cy = source.packed ? source.bitmap.cy : source.window.cy;
        try {
            snapshot.resize(static_cast<size_t>(cx) * static_cast<size_t>(cy));
        } catch (const std::bad_alloc&) {
            return GPI_ERROR;
        }
        Surface copy{snapshot.data(), cx, cy, cx};
        for (int32_t y = 0; y < cy; ++y) {
            if (source.packed) {
                unpack_row(source.bitmap.row(y), copy.row(y), static_cast<size_t>(cx));
            } else {
                std::copy(source.window.row(y), source.window.row(y) + cx, copy.row(y));
            }
        }
        // From here on the source is a 32-bit surface, so a bitmap copied onto itself takes the
        // branch that reads source.window.
        source.packed = false;
        source.window = copy;
    }
    LONG result = GPI_OK;
    if (target.packed) {
        result =
            source.packed
                ? StretchIntoBitmap(target.bitmap, target_rect, target.bounds, source.bitmap, source_rect)
                : StretchIntoBitmap(target.bitmap, target_rect, target.bounds, source.window, source_rect);
    } else if (source.packed) {
        stretch_copy(target.window, target_rect, target.bounds, source.bitmap, source_rect);
    } else {
        stretch_copy(target.window, target_rect, target.bounds, source.window, source_rect);
    }
    // Recorded only after a successful copy, for window_ps_drew_bitmap to report. PelsOf has
    // already found both spaces, so neither lookup comes back null.
    PresentationSpace* to = find_ps(hpsTarget);
    if (result == GPI_OK && to->kind == PresentationSpace::Kind::Window &&
        find_ps(hpsSource)->kind == PresentationSpace::Kind::Memory)
        to->drew_bitmap = true;
    return result;
}

}  // namespace

BOOL GpiErase(HPS hps)
{
    BOOL ok = FALSE;
    Pels pels;
    if (PelsOf(hps, &pels)) {
        PresentationSpace* ps = find_ps(hps);
        if (pels.packed) {
            Fill(pels.bitmap, pels.bounds, ps->background);
        } else {
            Fill(pels.window.sub(pels.bounds), ps->background);
        }
        ok = TRUE;
    }
    LX_TRACE("GpiErase", ok, hps);
    return ok;
}

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints, LONG lRop,
               ULONG flOptions)
{
    // BitBlt returns early from many places; calling it from here lets one trace line cover them
    // all.
    LONG result = BitBlt(hpsTarget, hpsSource, lCount, aptlPoints, lRop);
    LX_TRACE("GpiBitBlt", static_cast<ULONG>(result), hpsTarget, hpsSource, static_cast<ULONG>(lCount),
             aptlPoints, static_cast<ULONG>(lRop), flOptions);
    return result;
}
