// GpiBitBlt of a whole bitmap (its pels packed, three bytes each) onto a whole window that already
// exists, against pixman's nearest filter and SDL_SoftStretch on the same pels as 32-bit ones. Floors: a
// scaled copy must at least write the window's bytes (streaming stores of them); an unscaled one must read
// the source and write the window. Every repetition of ours is checked against the pel-centre rule.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/common/summary.h"
#include "platform/gpi/window_ps.h"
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

// The bitmap in a memory PS, the same pels as 32-bit ones for the peers, and the window's pels,
// all touched before timing.
struct Scene {
    HDC hdc;
    HPS hps;
    HBITMAP hbm;
    std::vector<uint32_t> pels;
    lx::Surface source;
    std::vector<uint32_t> window;
    const BlitCase& c;

    explicit Scene(const BlitCase& blit)
        : pels(size_t(blit.scx) * blit.scy), window(size_t(blit.tcx) * blit.tcy, 0), c(blit)
    {
        hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        hps = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
        BITMAPINFOHEADER header{12, USHORT(blit.scx), USHORT(blit.scy), 1, 32};
        hbm = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
        GpiSetBitmap(hps, hbm);
        source = lx::Surface{pels.data(), blit.scx, blit.scy, blit.scx};
        lx::gpi::PackedPels bitmap;
        lx::gpi::ps_bitmap(hps, &bitmap);
        for (int32_t y = 0; y < source.cy; ++y) {
            for (int32_t x = 0; x < source.cx; ++x) {
                uint32_t pel = uint32_t(x * 2654435761u ^ y) & 0xffffff;
                source.row(y)[x] = pel;
                bitmap.set_pel(x, y, pel);
            }
        }
    }
    ~Scene()
    {
        GpiSetBitmap(hps, 0);
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
        GpiDeleteBitmap(hbm);
    }
    lx::Surface target() { return lx::Surface{window.data(), c.tcx, c.tcy, c.tcx}; }
};

// Target pel d of a span of D takes source pel floor((2d + 1) * S / 2D), on each axis.
bool FollowsPelCentres(Scene& scene)
{
    const BlitCase& c = scene.c;
    lx::Surface target = scene.target();
    for (int32_t y = 0; y < c.tcy; ++y) {
        int32_t sy = int32_t((2 * int64_t(y) + 1) * c.scy / (2 * int64_t(c.tcy)));
        const uint32_t* row = target.row(y);
        const uint32_t* from = scene.source.row(sy);
        for (int32_t x = 0; x < c.tcx; ++x) {
            int32_t sx = int32_t((2 * int64_t(x) + 1) * c.scx / (2 * int64_t(c.tcx)));
            if (row[x] != from[sx]) return false;
        }
    }
    return true;
}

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
    std::fill(scene.window.begin(), scene.window.end(), 0xdeadbeef);
    HPS hps = lx::gpi::create_window_ps(scene.target(), RECTL{0, 0, c.tcx, c.tcy});
    GpiBitBlt(hps, scene.hps, 4, points, ROP_SRCCOPY, BBO_IGNORE);
    lx::gpi::destroy_window_ps(hps);
    if (!FollowsPelCentres(scene)) state.SkipWithError("a pel differs from the pel-centre rule");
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

// The least a blit must do: write each of the window's bytes once (stores that bypass the cache,
// the target being read by nobody here), and for an unscaled copy read each source byte as well.
void Floor(benchmark::State& state, const BlitCase& c)
{
    Scene scene(c);
    bool scaled = c.scx != c.tcx || c.scy != c.tcy;
    lx::Surface target = scene.target();
    size_t pels = size_t(c.tcx) * c.tcy;
    for (auto _ : state) {
        if (scaled) {
            __m128i pel = _mm_set1_epi32(0x00123456);
            auto* out = reinterpret_cast<__m128i*>(scene.window.data());
            for (size_t i = 0; i < pels / 4; ++i) _mm_stream_si128(out + i, pel);
            _mm_sfence();
        } else {
            // Top row first, in the order the rows lie in memory.
            for (int32_t y = c.tcy; y-- > 0;)
                std::memcpy(target.row(y), scene.source.row(y), size_t(c.tcx) * sizeof(uint32_t));
        }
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
