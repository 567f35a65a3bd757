#include "bitmap/loader.h"

#include "bitmap/layouts.h"
#include "common/lantorix.h"

#define CB_HALF_SEGMENT 32768

// The creation header: cbFix stays 12, the rest is written by every load before it creates.
static BITMAPINFOHEADER bmpCreate = {12, 0, 0, 0, 0};

// Reads the whole file into the block: two reads of 32,768 bytes per whole segment, then the rest
// into the last segment. FALSE at the first read that fails or comes short.
static BOOL ReadImage(HFILE hf, ULONG cbFile, SEL selBlock, USHORT usShift)
{
    USHORT cSegments = (USHORT)(cbFile >> 16);
    USHORT cbRest = (USHORT)(cbFile & 0xFFFF);
    ULONG ulSegment;  // wider than the count, so that the loop ends for 65,535 segments too
    USHORT cbRead;
    SEL sel;

    for (ulSegment = 0; ulSegment <= cSegments; ulSegment++) {
        sel = (SEL)(selBlock + (ulSegment << usShift));
        if (ulSegment < cSegments) {
            if (DosRead(hf, MAKEP(sel, 0), CB_HALF_SEGMENT, &cbRead) != 0 || cbRead != CB_HALF_SEGMENT)
                return FALSE;
            if (DosRead(hf, MAKEP(sel, CB_HALF_SEGMENT), CB_HALF_SEGMENT, &cbRead) != 0 ||
                cbRead != CB_HALF_SEGMENT)
                return FALSE;
        } else if (cbRest != 0) {
            if (DosRead(hf, MAKEP(sel, 0), cbRest, &cbRead) != 0 || cbRead != cbRest) return FALSE;
        }
    }
    return TRUE;
}

HBITMAP LoadBitmapFile(HPS hps)
{
    HFILE hf;
    USHORT usAction;
    FILESTATUS fsts;
    SEL selBlock;
    USHORT usShift;
    PBYTE pbImage;
    BitmapFileInfo bfi;
    LONG alFormats[2] = {0, 0};
    HBITMAP hbm;

    if (DosOpen(szFileName, &hf, &usAction, 0L, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, 0L) != 0)
        return 0;
    if (DosQFileInfo(hf, FIL_STANDARD, &fsts, sizeof(FILESTATUS)) != 0) {
        DosClose(hf);
        return 0;
    }
    if (DosAllocHuge((USHORT)(fsts.cbFile >> 16), (USHORT)(fsts.cbFile & 0xFFFF), &selBlock, 0,
                     SEG_NONSHARED) != 0) {
        DosClose(hf);
        return 0;
    }
    if (DosGetHugeShift(&usShift) != 0 || !ReadImage(hf, fsts.cbFile, selBlock, usShift)) {
        DosFreeSeg(selBlock);
        DosClose(hf);
        return 0;
    }

    // The block is one run of bytes from the first segment on.
    pbImage = (PBYTE)MAKEP(selBlock, 0);
    bfi = ParseBitmapHeader(pbImage, fsts.cbFile);
    if (!ImageHoldsBitmap(pbImage, fsts.cbFile, &bfi)) {
        DosFreeSeg(selBlock);
        DosClose(hf);
        return 0;
    }

    GpiQueryDeviceBitmapFormats(hps, 2L, alFormats);
    bmpCreate.cx = bfi.cx;
    bmpCreate.cy = bfi.cy;
    bmpCreate.cPlanes = (USHORT)alFormats[0];
    bmpCreate.cBitCount = (USHORT)alFormats[1];
    hbm = GpiCreateBitmap(hps, &bmpCreate, 0L, NULL, NULL);
    if (hbm == 0) {
        DosFreeSeg(selBlock);
        DosClose(hf);
        return 0;
    }

    GpiSetBitmap(hps, hbm);
    if (GpiSetBitmapBits(hps, 0L, (LONG)bfi.cy, pbImage + bfi.offPixels,
                         (PBITMAPINFO)(pbImage + bfi.offInfoHeader)) != (LONG)bfi.cy) {
        GpiSetBitmap(hps, 0);
        GpiDeleteBitmap(hbm);
        DosFreeSeg(selBlock);
        DosClose(hf);
        return 0;
    }

    DosFreeSeg(selBlock);
    DosClose(hf);
    return hbm;
}
