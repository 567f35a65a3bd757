// Device bitmaps: creation in the device's format, selection into memory presentation spaces.
#include "platform/gpi/objects.h"
#include "platform/trace.h"

using namespace lx::gpi;
using lx::kDeviceBitsPerPel;

// Creates bitmaps and ties each one to at most one memory presentation space. The tie is held on
// both sides, as hbmSelected in the space and hpsSelectedIn in the bitmap, and the two must stay
// in step. A bitmap is created first, then selected, and has to be taken out of its space before
// it can be deleted. Refused calls are traced as well as successful ones.
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER* pbmpNew, ULONG flOptions, const BYTE* pbInitData,
                        const BITMAPINFO* pbmiInfoTable)
{
    HBITMAP hbm = 0;
    // The bitmap is always made in the device's own format, whatever planes and bit count the
    // header names; a bitmap without pels, or past the size limit, is refused.
    if (find_ps(hps) && pbmpNew && pbmpNew->cbFix == sizeof(BITMAPINFOHEADER)) {
        uint64_t pels = uint64_t{pbmpNew->cx} * pbmpNew->cy;
        if (pels != 0 && pels <= kMaxBitmapPels) {
            // Rows are padded to 4 bytes and a spare word follows the last: 5 x 2 pels take 16 * 2
            // + 4 = 36 bytes.
            size_t bytes = packed_stride(pbmpNew->cx) * pbmpNew->cy + kPackedSlackBytes;
            PelBuffer buffer = PelBuffer::allocate(bytes);
            if (buffer) {
                DeviceBitmap bitmap;
                bitmap.pels = std::move(buffer);
                bitmap.cx = pbmpNew->cx;
                bitmap.cy = pbmpNew->cy;
                hbm = add_bitmap(std::move(bitmap));
            }
        }
    }
    LX_TRACE("GpiCreateBitmap", hbm, hps, pbmpNew, flOptions, pbInitData, pbmiInfoTable);
    return hbm;
}

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm)
{
    HBITMAP hbmPrevious = HBM_ERROR;
    PresentationSpace* ps = find_ps(hps);
    DeviceBitmap* bitmap = find_bitmap(hbm);
    bool ps_ok = ps && ps->kind == PresentationSpace::Kind::Memory && ps->hdc != 0;
    // 0 only deselects. A bitmap may be selected again where it already is, but not while another
    // space holds it.
    bool bitmap_ok = hbm == 0 || (bitmap && (bitmap->hpsSelectedIn == 0 || bitmap->hpsSelectedIn == hps));
    if (ps_ok && bitmap_ok) {
        hbmPrevious = ps->hbmSelected;
        // Has to run before the new links are set; after them it would take the new bitmap out
        // again.
        deselect_bitmap(*ps);
        if (bitmap) {
            bitmap->hpsSelectedIn = hps;
            ps->hbmSelected = hbm;
        }
    }
    LX_TRACE("GpiSetBitmap", hbmPrevious, hps, hbm);
    return hbmPrevious;
}

BOOL GpiDeleteBitmap(HBITMAP hbm)
{
    BOOL ok = FALSE;
    DeviceBitmap* bitmap = find_bitmap(hbm);
    if (bitmap && bitmap->hpsSelectedIn == 0) {
        remove_bitmap(hbm);
        ok = TRUE;
    }
    LX_TRACE("GpiDeleteBitmap", ok, hbm);
    return ok;
}

BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData)
{
    BOOL ok = FALSE;
    DeviceBitmap* bitmap = find_bitmap(hbm);
    if (bitmap && pbmpData) {
        pbmpData->cbFix = sizeof(BITMAPINFOHEADER);
        pbmpData->cx = static_cast<USHORT>(bitmap->cx);
        pbmpData->cy = static_cast<USHORT>(bitmap->cy);
        pbmpData->cPlanes = 1;
        pbmpData->cBitCount = static_cast<USHORT>(kDeviceBitsPerPel);
        ok = TRUE;
    }
    LX_TRACE("GpiQueryBitmapParameters", ok, hbm, pbmpData);
    return ok;
}
