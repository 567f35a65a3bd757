// LoadBitmapFile of an 8192 x 8192 file in the page cache, end to end, against stb_image and SDL2
// decoding the same file into the device format, and a floor of reading the file into a fresh
// buffer plus writing every byte of a fresh buffer of the device bitmap's size.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/summary.h"
#include "bitmap/loader.h"
#include "platform/dos/testing.h"
#include "shell/lantorix.h"

namespace {

constexpr uint16_t kSide = 8192;

struct LoadCase {
    const char* name;
    const char* file;
    uint16_t bits;
};

const LoadCase kCases[] = {
    {"load-24bpp-8192", "L24.BMP", 24},
    {"load-8bpp-8192", "L8.BMP", 8},
    {"load-1bpp-8192", "L1.BMP", 1},
};

std::string& DataDir()
{
    static std::string dir;
    return dir;
}

std::string HostPath(const LoadCase& c)
{
    return DataDir() + "/" + c.file;
}

// An OS/2 1.x file of kSide x kSide pels with varied content, written once.
void WriteFile(const LoadCase& c)
{
    size_t row_bytes = (size_t(kSide) * c.bits + 31) / 32 * 4;
    uint32_t colours = c.bits == 24 ? 0 : 1u << c.bits;
    std::vector<uint8_t> header(26 + 3 * colours, 0);
    uint32_t off = uint32_t(header.size());
    uint64_t size = off + row_bytes * kSide;
    header[0] = 'B', header[1] = 'M';
    std::memcpy(&header[2], &size, 4);
    std::memcpy(&header[10], &off, 4);
    header[14] = 12;
    std::memcpy(&header[18], &kSide, 2);
    std::memcpy(&header[20], &kSide, 2);
    header[22] = 1;
    std::memcpy(&header[24], &c.bits, 2);
    for (uint32_t i = 0; i < colours; ++i) {
        header[26 + 3 * i] = uint8_t(i * 7);
        header[27 + 3 * i] = uint8_t(255 - i);
        header[28 + 3 * i] = uint8_t(i * 131);
    }
    std::ofstream out(HostPath(c), std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    std::vector<uint8_t> row(row_bytes);
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (auto& b : row) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
    }
}

// The whole file read once, so that every variant finds it in the page cache.
void WarmPageCache(const LoadCase& c)
{
    std::ifstream in(HostPath(c), std::ios::binary);
    std::vector<char> chunk(1 << 20);
    while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount()) {
    }
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Ours(benchmark::State& state, const LoadCase& c)
{
    lx::dos::reset_for_tests("C=" + DataDir(), DataDir());
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    hpsMemory = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
    std::snprintf(szFileName, sizeof szFileName, "C:\\%s", c.file);
    WarmPageCache(c);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        HBITMAP hbm = LoadBitmapFile(hpsMemory);
        state.SetIterationTime(Seconds(start));
        if (hbm == 0) {
            state.SkipWithError("LoadBitmapFile failed");
            break;
        }
        GpiSetBitmap(hpsMemory, 0);
        GpiDeleteBitmap(hbm);
    }
    GpiDestroyPS(hpsMemory);
    DevCloseDC(hdc);
}

void StbImage(benchmark::State& state, const LoadCase& c)
{
    WarmPageCache(c);
    std::string path = HostPath(c);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        int cx, cy, channels;
        stbi_uc* rgb = stbi_load(path.c_str(), &cx, &cy, &channels, 3);
        std::unique_ptr<uint32_t[]> device(new uint32_t[size_t(cx) * cy]);
        // stb gives rows top first; the device pel is 0x00RRGGBB.
        size_t pels = size_t(cx) * cy;
        for (size_t i = 0; i < pels; ++i)
            device[i] = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
        benchmark::DoNotOptimize(device.get());
        state.SetIterationTime(Seconds(start));
        stbi_image_free(rgb);
    }
}

void Sdl2(benchmark::State& state, const LoadCase& c)
{
    WarmPageCache(c);
    std::string path = HostPath(c);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        SDL_Surface* file = SDL_LoadBMP(path.c_str());
        SDL_Surface* device = file ? SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
        benchmark::DoNotOptimize(device);
        state.SetIterationTime(Seconds(start));
        if (!device) {
            state.SkipWithError(SDL_GetError());
            SDL_FreeSurface(file);
            break;
        }
        SDL_FreeSurface(file);
        SDL_FreeSurface(device);
    }
}

void Floor(benchmark::State& state, const LoadCase& c)
{
    WarmPageCache(c);
    std::string path = HostPath(c);
    size_t file_bytes = std::filesystem::file_size(path);
    size_t device_bytes = size_t(kSide) * kSide * 4;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::unique_ptr<char[]> image(new char[file_bytes]);
        int fd = open(path.c_str(), O_RDONLY);
        size_t done = 0;
        while (done < file_bytes) {
            ssize_t n = read(fd, image.get() + done, file_bytes - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        close(fd);
        std::unique_ptr<char[]> device(new char[device_bytes]);
        std::memset(device.get(), 0x5a, device_bytes);
        benchmark::DoNotOptimize(image.get());
        benchmark::DoNotOptimize(device.get());
        state.SetIterationTime(Seconds(start));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/lx-load-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    DataDir() = pattern;
    for (const LoadCase& c : kCases) WriteFile(c);
    for (const LoadCase& c : kCases) {
        std::string name = c.name;
        auto add = [&](const char* variant, void (*fn)(benchmark::State&, const LoadCase&)) {
            benchmark::RegisterBenchmark((name + "/" + variant).c_str(), fn, c)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(2);
        };
        add("ours", Ours);
        add("stb_image", StbImage);
        add("SDL2", Sdl2);
        add("floor", Floor);
    }
    int status = lx::bench::RunWithSummary(argc, argv);
    std::filesystem::remove_all(DataDir());
    return status;
}
