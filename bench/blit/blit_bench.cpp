// GpiBitBlt of a whole bitmap onto a whole window that already exists, against pixman's nearest
// filter, SDL_SoftStretch, and the bytes that must move copied at memcpy bandwidth.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "bench/common/summary.h"
#include "platform/gpi/surface.h"
#include "platform/os2.h"

namespace {

struct BlitCase {
    const char* name;
    int32_t scx, scy;  // the bitmap
    int32_t tcx, tcy;  // the window
};

const BlitCase kCases[] = {
    {"blit-shrink-8192-1920x1080", 8192, 8192, 1920, 1080},
    {"blit-enlarge-640x480-3840x2160", 640, 480, 3840, 2160},
    {"blit-copy-1920x1080", 1920, 1080, 1920, 1080},
};

// The bitmap in a memory PS, and the window's pels, both touched before timing.
struct Scene {
    HDC hdc;
    HPS hps;
    HBITMAP hbm;
    lx::gpi::Surface source;
    std::vector<uint32_t> window;
    const BlitCase& c;

    explicit Scene(const BlitCase& blit) : window(size_t(blit.tcx) * blit.tcy, 0), c(blit)
    {
        hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
        BITMAPINFOHEADER header{12, USHORT(blit.scx), USHORT(blit.scy), 1, 32};
        hbm = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
        GpiSetBitmap(hps, hbm);
        lx::gpi::ps_target(hps, &source, nullptr);
        for (int32_t y = 0; y < source.cy; ++y)
            for (int32_t x = 0; x < source.cx; ++x) source.row(y)[x] = uint32_t(x * 2654435761u ^ y);
    }
    ~Scene()
    {
        GpiSetBitmap(hps, 0);
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
        GpiDeleteBitmap(hbm);
    }
    lx::gpi::Surface target() { return lx::gpi::Surface{window.data(), c.tcx, c.tcy, c.tcx}; }
};

void Ours(benchmark::State& state, const BlitCase& c)
{
    Scene scene(c);
    POINTL points[4] = {{0, 0}, {c.tcx, c.tcy}, {0, 0}, {c.scx, c.scy}};
    for (auto _ : state) {
        HPS hps = lx::gpi::create_window_ps(scene.target(), RECTL{0, 0, c.tcx, c.tcy});
        GpiBitBlt(hps, scene.hps, 4, points, ROP_SRCCOPY, BBO_IGNORE);
        lx::gpi::destroy_window_ps(hps);
        benchmark::DoNotOptimize(scene.window.data());
    }
}

void Pixman(benchmark::State& state, const BlitCase& c)
{
    Scene scene(c);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, c.scx, c.scy, scene.source.top, c.scx * 4);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, c.tcx, c.tcy, scene.window.data(), c.tcx * 4);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(c.scx) / c.tcx),
                                pixman_double_to_fixed(double(c.scy) / c.tcy));
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, c.tcx, c.tcy);
        benchmark::DoNotOptimize(scene.window.data());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void SdlSoftStretch(benchmark::State& state, const BlitCase& c)
{
    Scene scene(c);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(scene.source.top, c.scx, c.scy, 32, c.scx * 4,
                                                          SDL_PIXELFORMAT_RGB888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(scene.window.data(), c.tcx, c.tcy, 32, c.tcx * 4,
                                                          SDL_PIXELFORMAT_RGB888);
    for (auto _ : state) {
        SDL_SoftStretch(src, nullptr, dst, nullptr);
        benchmark::DoNotOptimize(scene.window.data());
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

// The bytes that must move: the window for enlarge and copy, the source rows that the shrink reads.
void Floor(benchmark::State& state, const BlitCase& c)
{
    Scene scene(c);
    bool shrink = c.scy > c.tcy;
    size_t row_bytes = size_t(shrink ? c.scx : c.tcx) * 4;
    size_t rows = size_t(shrink ? c.tcy : c.tcy);
    std::vector<uint32_t> from(row_bytes / 4 * rows, 1);
    std::vector<uint32_t> into(row_bytes / 4 * rows, 0);
    for (auto _ : state) {
        if (shrink) {
            for (size_t r = 0; r < rows; ++r) {
                size_t source_row = (2 * r + 1) * size_t(c.scy) / (2 * size_t(c.tcy));
                std::memcpy(into.data() + r * c.scx, scene.source.top + source_row * c.scx, row_bytes);
            }
        } else {
            std::memcpy(scene.window.data(), from.data(), row_bytes * rows);
        }
        benchmark::DoNotOptimize(into.data());
        benchmark::DoNotOptimize(scene.window.data());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (const BlitCase& c : kCases) {
        std::string name = c.name;
        benchmark::RegisterBenchmark((name + "/ours").c_str(), Ours, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/pixman").c_str(), Pixman, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/SDL_SoftStretch").c_str(), SdlSoftStretch, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/floor").c_str(), Floor, c)->Unit(benchmark::kMillisecond);
    }
    return lx::bench::RunWithSummary(argc, argv);
}
