#include "bitmap/layouts.h"

#define CBFIX_STANDARD 12

static const BYTE abCbFix[4] = {0x0C, 0x00, 0x00, 0x00};  // the 32-bit value 12

// The 16-bit value at offset off; bytes past the end of the image read as 0.
static USHORT ImageUShort(PBYTE pbImage, ULONG cbImage, ULONG off)
{
    USHORT usLow = off < cbImage ? pbImage[off] : 0;
    USHORT usHigh = off + 1 < cbImage ? pbImage[off + 1] : 0;
    return (USHORT)(usLow | (usHigh << 8));
}

BitmapFileInfo ParseBitmapHeader(PBYTE pbImage, ULONG cbImage)
{
    BitmapFileInfo bfi;
    ULONG off;

    // The length field at 14 is 12 only in the standard layout.
    if (ImageUShort(pbImage, cbImage, 14) == CBFIX_STANDARD && ImageUShort(pbImage, cbImage, 16) == 0) {
        bfi.usLayout = LAYOUT_STANDARD;
        bfi.cx = ImageUShort(pbImage, cbImage, 18);
        bfi.cy = ImageUShort(pbImage, cbImage, 20);
        bfi.offInfoHeader = 14;
        bfi.offPixels = ImageUShort(pbImage, cbImage, 10);
        return bfi;
    }

    // Short header: everything from cx on lies four bytes earlier. Writing 12 over bytes 10-13
    // gives it a standard info header at 10, once the pixel offset there has been taken.
    bfi.usLayout = LAYOUT_SHORT_HEADER;
    bfi.cx = ImageUShort(pbImage, cbImage, 14);
    bfi.cy = ImageUShort(pbImage, cbImage, 16);
    bfi.offPixels = ImageUShort(pbImage, cbImage, 10);
    for (off = 10; off < 14 && off < cbImage; off++) pbImage[off] = abCbFix[off - 10];
    bfi.offInfoHeader = 10;
    return bfi;
}

// Whether the info header, its colour table and the cy rows at offPixels all lie inside the image,
// in a format that the bit setting reads (one plane of 1, 4, 8 or 24 bits per pel).
BOOL ImageHoldsBitmap(PBYTE pbImage, ULONG cbImage, const BitmapFileInfo* pbfi)
{
    const BYTE* pbInfo;
    USHORT cPlanes, cBitCount;
    ULONG cColours, cbRow;

    if (cbImage < (ULONG)pbfi->offInfoHeader + sizeof(BITMAPINFOHEADER)) return FALSE;
    pbInfo = pbImage + pbfi->offInfoHeader;
    cPlanes = (USHORT)(pbInfo[8] | (pbInfo[9] << 8));
    cBitCount = (USHORT)(pbInfo[10] | (pbInfo[11] << 8));
    if (cPlanes != 1) return FALSE;
    if (cBitCount != 1 && cBitCount != 4 && cBitCount != 8 && cBitCount != 24) return FALSE;

    cColours = cBitCount == 24 ? 0 : 1UL << cBitCount;
    if (cbImage - pbfi->offInfoHeader - sizeof(BITMAPINFOHEADER) < cColours * sizeof(RGB)) return FALSE;

    // Rows padded to 4 bytes; the division keeps cy times the row size from wrapping.
    cbRow = ((ULONG)pbfi->cx * cBitCount + 31) / 32 * 4;
    if (cbImage < pbfi->offPixels) return FALSE;
    if (cbRow != 0 && pbfi->cy > (cbImage - pbfi->offPixels) / cbRow) return FALSE;
    return TRUE;
}
