// The bitmap loader: a device bitmap from the file named by szFileName.
#pragma once

#include "platform/os2.h"

// Reads the file whole, makes a device bitmap of its size in the device's format, selects it into
// hps and sets its rows. Returns the bitmap, or 0 with nothing left open or allocated.
HBITMAP LoadBitmapFile(HPS hps);
