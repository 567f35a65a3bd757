// A file image through what the loader does with it once read: the parse, the inside-the-image
// check and, for an image that passes, a bitmap of its size with its rows set, then a stretch of
// that bitmap onto a small surface.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bitmap/layouts.h"
#include "platform/gpi/window_ps.h"
#include "platform/os2.h"

namespace {

struct MemoryPs {
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    HPS hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryPs memory;
    if (size > UINT32_MAX) return 0;
    std::vector<BYTE> image(data, data + size);  // writable and exactly as long as the input
    BitmapFileInfo bfi = ParseBitmapHeader(image.data(), ULONG(size));
    if (!ImageHoldsBitmap(image.data(), ULONG(size), &bfi)) return 0;

    BITMAPINFOHEADER create{12, bfi.cx, bfi.cy, 1, 32};
    HBITMAP hbm = GpiCreateBitmap(memory.hps, &create, 0, nullptr, nullptr);
    if (hbm == 0) return 0;
    GpiSetBitmap(memory.hps, hbm);
    LONG rows = GpiSetBitmapBits(memory.hps, 0, bfi.cy, image.data() + bfi.offPixels,
                                 reinterpret_cast<const BITMAPINFO*>(image.data() + bfi.offInfoHeader));
    if (rows != bfi.cy) __builtin_trap();  // an image that passed the check converts in full

    std::vector<uint32_t> pels(37 * 23);
    lx::Surface window{pels.data(), 37, 23, 37};
    HPS hpsWindow = lx::gpi::create_window_ps(window, RECTL{3, 2, 30, 20});
    POINTL points[4] = {{0, 0}, {37, 23}, {0, 0}, {bfi.cx, bfi.cy}};
    GpiBitBlt(hpsWindow, memory.hps, 4, points, ROP_SRCCOPY, BBO_IGNORE);
    lx::gpi::destroy_window_ps(hpsWindow);

    GpiSetBitmap(memory.hps, 0);
    GpiDeleteBitmap(hbm);
    return 0;
}
