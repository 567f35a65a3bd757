// The loader over a file of fuzzed bytes, the whole way: DosOpen, DosQFileInfo, DosAllocHuge and
// the reads through the selectors of the block, the parse and the check, the bitmap and its rows.
// Every load releases what it opened and allocated; a bitmap comes back only for an image the
// check accepts, with the image's size, selected in the presentation space.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap/layouts.h"
#include "bitmap/loader.h"
#include "common/lantorix.h"
#include "platform/dos/testing.h"
#include "platform/trace.h"
#include "tests/support/host_tree.h"

namespace {

struct Held {
    int files = 0, blocks = 0, bitmaps = 0;
};

struct Setup {
    lx::test::HostTree tree;
    HDC hdc = 0;
    Setup()
    {
        lx::dos::reset_for_tests("C=" + tree.root(), tree.root());
        tree.add("x.bmp");
        hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        SIZEL page{0, 0};
        hpsMemory = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC | GPIT_NORMAL);
        if (!hpsMemory) abort();
        std::strcpy(szFileName, "C:\\X.BMP");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    FILE* f = std::fopen(setup.tree.path("x.bmp").c_str(), "wb");
    if (!f) abort();
    if (size && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);

    Held held;
    lx::set_trace_hook([&held](const lx::TraceEntry& e) {
        std::string call = e.call;
        bool ok = call.rfind("Gpi", 0) == 0 ? e.result != 0 : e.result == 0;
        if (!ok) return;
        if (call == "DosOpen") held.files++;
        if (call == "DosClose") held.files--;
        if (call == "DosAllocHuge") held.blocks++;
        if (call == "DosFreeSeg") held.blocks--;
        if (call == "GpiCreateBitmap") held.bitmaps++;
        if (call == "GpiDeleteBitmap") held.bitmaps--;
    });
    HBITMAP hbm = LoadBitmapFile(hpsMemory);
    lx::set_trace_hook({});
    if (held.files != 0 || held.blocks != 0) __builtin_trap();
    if (held.bitmaps != (hbm ? 1 : 0)) __builtin_trap();
    if (!hbm) return 0;

    std::vector<BYTE> image(data, data + size);
    BitmapFileInfo bfi = ParseBitmapHeader(image.data(), static_cast<ULONG>(size));
    if (!ImageHoldsBitmap(image.data(), static_cast<ULONG>(size), &bfi)) __builtin_trap();
    BITMAPINFOHEADER made{};
    if (!GpiQueryBitmapParameters(hbm, &made) || made.cx != bfi.cx || made.cy != bfi.cy) __builtin_trap();
    if (GpiSetBitmap(hpsMemory, 0) != hbm) __builtin_trap();
    GpiDeleteBitmap(hbm);
    return 0;
}
