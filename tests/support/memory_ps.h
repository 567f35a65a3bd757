// A memory device context with its presentation space, as the viewer window opens them; the
// bitmap selected into it when it goes is deleted with it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/gpi/window_ps.h"
#include "platform/os2.h"

namespace lx::test {

struct MemoryPs {
    HDC hdc = 0;
    HPS hps = 0;
    MemoryPs()
    {
        hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        SIZEL page{0, 0};
        hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC | GPIT_NORMAL);
    }
    ~MemoryPs()
    {
        HBITMAP hbm = GpiSetBitmap(hps, 0);
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
        if (hbm != 0 && hbm != HBM_ERROR) GpiDeleteBitmap(hbm);
    }
    MemoryPs(const MemoryPs&) = delete;
    MemoryPs& operator=(const MemoryPs&) = delete;

    // Creates a cx x cy device bitmap and selects it; the destructor deletes it.
    HBITMAP select_new(USHORT cx, USHORT cy)
    {
        BITMAPINFOHEADER header{12, cx, cy, 1, 32};
        HBITMAP hbm = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
        HBITMAP previous = GpiSetBitmap(hps, hbm);
        if (previous != 0 && previous != HBM_ERROR) GpiDeleteBitmap(previous);
        return hbm;
    }
    // The selected bitmap's pels.
    gpi::PackedPels pels() const
    {
        gpi::PackedPels p;
        gpi::ps_bitmap(hps, &p);
        return p;
    }
    uint32_t pel(int32_t x, int32_t y) const { return pels().pel(x, y); }
    void set_pel(int32_t x, int32_t y, uint32_t pel) const { pels().set_pel(x, y, pel); }
};

}  // namespace lx::test
