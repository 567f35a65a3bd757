// One process of a load case: `load_runner VARIANT DIR FILE IDLE_MS LOADS` loads DIR/FILE the way
// VARIANT does, LOADS times (1 or 2; the second while the first result is still alive), each after
// IDLE_MS of idleness (as a user picks a file), and prints the two times in milliseconds (-1 for a
// load not made) and the resident memory in KiB after the first load, once what it left for the
// next wait for input has gone back. Every load of ours is
// checked pel by pel against the file; a wrong pel is an exit status of 1.
// `load_runner write DIR` writes the files of the cases into DIR.
#include <Imlib2.h>
#include <SDL.h>
#include <fcntl.h>
#include <stb/stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/load/load_files.h"
#include "bitmap/loader.h"
#include "common/lantorix.h"
#include "platform/dos/testing.h"
#include "platform/gpi/objects.h"
#include "platform/gpi/packed_pels.h"
#include "platform/gpi/pel_buffer.h"
#include "platform/parallel.h"
#include "platform/release_at_wait.h"
#include "platform/trace.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "load_runner: %s\n", why.c_str());
    std::exit(1);
}

size_t ResidentKiB()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    size_t kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = size_t(std::strtoull(line + 6, nullptr, 10));
    std::fclose(f);
    return kib;
}

// A load: returns what must stay alive until the next load has ended.
using Load = std::function<std::function<void()>()>;

// LoadBitmapFile as the Open command calls it, with the delete of the bitmap it replaces; what
// they leave for the next wait for input is handed back after the load, as the program's wait does
// once the picture is on screen.
struct Ours {
    std::string path;
    HBITMAP loaded = 0;

    std::function<void()> operator()()
    {
        HBITMAP replaced = loaded;
        loaded = LoadBitmapFile(hpsMemory);
        if (!loaded) Fail("LoadBitmapFile failed");
        if (replaced) GpiDeleteBitmap(replaced);
        return [] {};
    }
    void Check() const
    {
        lx::bench::ExpectedPels expected(path);
        const lx::gpi::DeviceBitmap* bitmap = lx::gpi::find_bitmap(loaded);
        if (!expected.ok() || !bitmap || bitmap->cx != expected.side() || bitmap->cy != expected.side())
            Fail("the loaded bitmap has the wrong size");
        lx::gpi::PackedPels pels = bitmap->packed();
        std::vector<uint32_t> row(size_t(pels.cx));
        for (int32_t y = 0; y < pels.cy; ++y) {
            if (!expected.read_row(uint32_t(y))) Fail("cannot read " + path);
            lx::gpi::unpack_row(pels.row(y), row.data(), row.size());
            for (int32_t x = 0; x < pels.cx; ++x) {
                if (row[x] != expected.at(uint32_t(x)))
                    Fail("pel " + std::to_string(x) + "," + std::to_string(y) + " differs from the file");
            }
        }
    }
};

std::function<void()> StbImage(const std::string& path, int side)
{
    int cx, cy, channels;
    stbi_uc* rgba = stbi_load(path.c_str(), &cx, &cy, &channels, 4);
    if (!rgba || cx != side || cy != side) Fail("stb_image failed");
    return [rgba] { stbi_image_free(rgba); };
}

std::function<void()> SdlLoadBmp(const std::string& path, int side)
{
    SDL_Surface* file = SDL_LoadBMP(path.c_str());
    SDL_Surface* device = file ? SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
    SDL_FreeSurface(file);
    if (!device || device->w != side) Fail(std::string("SDL_LoadBMP failed: ") + SDL_GetError());
    return [device] { SDL_FreeSurface(device); };
}

std::function<void()> Imlib2(const std::string& path, int side)
{
    Imlib_Image image = imlib_load_image_immediately_without_cache(path.c_str());
    if (!image) Fail("imlib2 failed");
    imlib_context_set_image(image);
    const uint32_t* argb = imlib_image_get_data_for_reading_only();
    if (!argb || imlib_image_get_width() != side) Fail("imlib2 gave no pels");
    return [image] {
        imlib_context_set_image(image);
        imlib_free_image_and_decache();
    };
}

// The least a load must do: read the file into a fresh block and write each byte of a fresh
// bitmap once, on the memory and the workers that ours uses.
std::function<void()> Floor(const std::string& path, int side)
{
    struct stat st;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fstat(fd, &st) != 0) Fail("cannot open " + path);
    size_t bytes = size_t(st.st_size);
    SEL sel;
    if (DosAllocHuge(USHORT(bytes >> 16), USHORT(bytes & 0xFFFF), &sel, 0, 0) != 0)
        Fail("DosAllocHuge failed");
    auto* block = static_cast<char*>(MAKEP(sel, 0));
    for (size_t done = 0; done < bytes;) {
        ssize_t n = read(fd, block + done, bytes - done);
        if (n <= 0) Fail("short read");
        done += size_t(n);
    }
    close(fd);
    // The bitmap's bytes as ours keeps them, packed.
    size_t words = lx::gpi::packed_stride(side) * size_t(side) / sizeof(uint32_t);
    auto bitmap =
        std::make_shared<lx::gpi::PelBuffer>(lx::gpi::PelBuffer::allocate(words * sizeof(uint32_t)));
    if (!*bitmap) Fail("no memory for the bitmap");
    auto* to = reinterpret_cast<uint32_t*>(bitmap->data());
    // Plain stores, as a conversion makes them, into bands made resident just before, as ours.
    lx::parallel_for(
        words, size_t{1} << 20,
        [to, block](size_t first, size_t end) {
            uint32_t pel = uint8_t(block[first & 0xFFFF]);
            const size_t band = lx::kPrefaultBand / sizeof(uint32_t);
            for (size_t b = first; b < end; b += band) {
                size_t stop = std::min(end, b + band);
                lx::prefault(to + b, (stop - b) * sizeof(uint32_t));
                for (size_t i = b; i < stop; ++i) to[i] = pel;
            }
        },
        lx::kPageWorkers);
    DosFreeSeg(sel);
    return [bitmap] {};
}

// With LX_LOAD_PHASES set, where a load of ours spends its time, from the end of one platform
// call to the end of the next kind: printed on standard error.
class Phases {
public:
    Phases()
    {
        lx::set_trace_hook([this](const lx::TraceEntry& e) {
            std::string call = e.call;
            if (!marks_.empty() && marks_.back().first == call) {
                marks_.back().second = Clock::now();
            } else {
                marks_.emplace_back(call, Clock::now());
            }
        });
    }
    ~Phases() { lx::set_trace_hook(nullptr); }
    void start()
    {
        marks_.clear();
        start_ = Clock::now();
    }
    void print(const char* which) const
    {
        std::fprintf(stderr, "%s:", which);
        Clock::time_point from = start_;
        for (const auto& [call, at] : marks_) {
            std::fprintf(stderr, " %s %.1f", call.c_str(),
                         std::chrono::duration<double, std::milli>(at - from).count());
            from = at;
        }
        std::fprintf(stderr, "\n");
    }

private:
    Clock::time_point start_;
    std::vector<std::pair<std::string, Clock::time_point>> marks_;
};

double Timed(const std::function<std::function<void()>()>& load, std::function<void()>* keep)
{
    Clock::time_point start = Clock::now();
    *keep = load();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        for (const lx::bench::LoadFile& f : lx::bench::kLoadFiles)
            lx::bench::write_load_file(f, std::string(argv[2]) + "/" + f.file);
        return 0;
    }
    if (argc != 6) {
        std::fprintf(stderr, "usage: load_runner VARIANT DIR FILE IDLE_MS LOADS | load_runner write DIR\n");
        return 2;
    }
    std::string variant = argv[1], dir = argv[2], file = argv[3];
    auto idle = std::chrono::milliseconds(std::atoi(argv[4]));
    bool twice = std::atoi(argv[5]) > 1;
    std::string path = dir + "/" + file;
    int side = lx::bench::ExpectedPels(path).side();

    lx::dos::reset_for_tests("C=" + dir, dir);
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    hpsMemory = GpiCreatePS(0, hdc, nullptr, PU_PELS | GPIA_ASSOC);
    std::snprintf(szFileName, sizeof szFileName, "C:\\%s", file.c_str());

    std::unique_ptr<Ours> ours;
    std::function<std::function<void()>()> load;
    if (variant == "ours") {
        ours = std::make_unique<Ours>(Ours{path});
        load = [&] { return (*ours)(); };
    } else if (variant == "stb_image") {
        load = [&] { return StbImage(path, side); };
    } else if (variant == "SDL_LoadBMP") {
        load = [&] { return SdlLoadBmp(path, side); };
    } else if (variant == "imlib2") {
        load = [&] { return Imlib2(path, side); };
    } else if (variant == "floor") {
        load = [&] { return Floor(path, side); };
    } else {
        Fail("no variant " + variant);
    }

    std::unique_ptr<Phases> phases;
    if (ours && std::getenv("LX_LOAD_PHASES")) phases = std::make_unique<Phases>();
    std::function<void()> first, second;
    std::this_thread::sleep_for(idle);
    if (phases) phases->start();
    double first_ms = Timed(load, &first), second_ms = -1;
    lx::release_before_wait();  // the program's wait, once the picture is on screen
    size_t resident_kib = ResidentKiB();
    if (phases) phases->print("first");
    if (ours) ours->Check();
    if (twice) {
        std::this_thread::sleep_for(idle);
        if (phases) phases->start();
        second_ms = Timed(load, &second);
        lx::release_before_wait();
        if (phases) phases->print("second");
        if (ours) ours->Check();
    }
    // The first result lives until the second load has ended, as the bitmap on display does.
    if (ours) {
        GpiSetBitmap(hpsMemory, 0);
        GpiDeleteBitmap(ours->loaded);
    }
    first();
    if (second) second();
    std::printf("%.3f %.3f %zu\n", first_ms, second_ms, resident_kib);
    return 0;
}
