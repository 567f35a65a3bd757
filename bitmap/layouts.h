// The two bitmap file layouts: the 1.x bitmap file (file header, 12-byte info header) and the
// short-header layout whose info header has no length field.
#pragma once

#include "platform/os2.h"

enum { LAYOUT_STANDARD = 0, LAYOUT_SHORT_HEADER = 1 };

typedef struct _BITMAPFILEINFO {
    USHORT usLayout;       // LAYOUT_STANDARD or LAYOUT_SHORT_HEADER
    USHORT cx;             // width in pels
    USHORT cy;             // height in pels, the number of rows
    USHORT offInfoHeader;  // the 12-byte info header: 14 (standard) or 10 (short-header)
    USHORT offPixels;      // the pixel data
} BitmapFileInfo;

// Tells the layout of a whole file image and finds its info header and pixels. A short-header
// image gets the value 12 written over bytes 10-13, so that its info header takes the standard
// form there. Bytes past the end of the image are neither read (they count as 0) nor written.
BitmapFileInfo ParseBitmapHeader(PBYTE pbImage, ULONG cbImage);

// Whether the info header at offInfoHeader with its colour table, and the cy rows at offPixels,
// lie inside the image, in a format that the bit setting reads (one plane of 1, 4, 8 or 24 bits
// per pel). The loader refuses every image for which this is FALSE.
BOOL ImageHoldsBitmap(PBYTE pbImage, ULONG cbImage, const BitmapFileInfo* pbfi);
