// GpiSetBitmapBits: rows of the 1.x layout into the bitmap selected in a memory presentation space.
#include <algorithm>

#include "platform/gpi/objects.h"
#include "platform/gpi/row_converter.h"
#include "platform/parallel.h"
#include "platform/trace.h"

using namespace lx::gpi;

namespace {

LONG SetRows(HPS hps, LONG lScanStart, LONG lScans, const BYTE* pbBuffer, const BITMAPINFO* pbmi)
{
    PresentationSpace* ps = find_ps(hps);
    if (!ps || ps->kind != PresentationSpace::Kind::Memory || !pbBuffer || !pbmi) return GPI_ALTERROR;
    DeviceBitmap* bitmap = find_bitmap(ps->hbmSelected);
    if (!bitmap) return GPI_ALTERROR;
    if (pbmi->cbFix != sizeof(BITMAPINFOHEADER) || !is_convertible_format(pbmi->cPlanes, pbmi->cBitCount))
        return GPI_ALTERROR;
    if (lScanStart < 0 || lScans < 0) return GPI_ALTERROR;

    LONG rows = lScanStart >= bitmap->cy ? 0 : std::min<LONG>(lScans, bitmap->cy - lScanStart);
    uint32_t cx = std::min<uint32_t>(pbmi->cx, static_cast<uint32_t>(bitmap->cx));
    uint64_t row_bytes = source_row_bytes(pbmi->cx, pbmi->cBitCount);
    RowConverter converter(*pbmi);
    PackedPels pels = bitmap->packed();
    // Bands of rows on worker threads: most of the time goes to the first touch of the bitmap's
    // fresh pages, which the kernel then clears on several CPUs at once, a few rows at a time just
    // before they are written.
    size_t grain = std::max<size_t>(1, lx::kRowsGrainPels / std::max<uint32_t>(cx, 1));
    size_t stride_bytes = static_cast<size_t>(pels.stride);
    size_t band = std::max<size_t>(1, lx::kPrefaultBand / stride_bytes);
    lx::parallel_for(
        static_cast<size_t>(rows), grain,
        [&](size_t first, size_t end) {
            for (size_t b = first; b < end; b += band) {
                size_t stop = std::min(end, b + band);
                // Rows go downwards in memory: the band's last row is its lowest address.
                lx::prefault(pels.row(lScanStart + static_cast<LONG>(stop - 1)), (stop - b) * stride_bytes);
                for (size_t r = b; r < stop; ++r)
                    converter.convert(pbBuffer + r * row_bytes, pels.row(lScanStart + static_cast<LONG>(r)),
                                      cx);
            }
        },
        lx::kPageWorkers);
    return rows;
}

}  // namespace

LONG GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, const BYTE* pbBuffer,
                      const BITMAPINFO* pbmiInfoTable)
{
    LONG rows = SetRows(hps, lScanStart, lScans, pbBuffer, pbmiInfoTable);
    LX_TRACE("GpiSetBitmapBits", static_cast<ULONG>(rows), hps, static_cast<ULONG>(lScanStart),
             static_cast<ULONG>(lScans), pbBuffer, pbmiInfoTable);
    return rows;
}
