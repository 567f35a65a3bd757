// The pictures in samples/: the generator still writes them byte for byte, and each one loads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bitmap/loader.h"
#include "common/lantorix.h"
#include "filesel/resolve.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path)
{
    // Binary mode hands over the bytes as they are on disk, which a byte-for-byte comparison
    // needs.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SampleCase {
    const char* name;
    USHORT cx, cy;
};
const SampleCase kSamples[] = {
    {"rings1.bmp", 61, 45},     {"bars4.bmp", 96, 64},    {"plasma8.bmp", 128, 96},
    {"sunset24.bmp", 160, 120}, {"shorthdr.bmp", 80, 80},
};

TEST(Samples, GeneratorWritesTheCommittedFiles)
{
    // The process id in the name keeps runs going on at the same time out of each other's
    // directory.
    fs::path out = fs::temp_directory_path() / ("lx_samples_" + std::to_string(getpid()));
    fs::create_directories(out);
    std::string command = std::string(LX_MAKE_SAMPLES) + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& s : kSamples) {
        EXPECT_EQ(read_all(out / s.name), read_all(fs::path(LX_SAMPLES_DIR) / s.name)) << s.name;
    }
    fs::remove_all(out);
}

// Through the program's own path: the name resolved in the samples directory, then the loader.
TEST(Samples, EachLoadsAtItsSize)
{
    // The names in kSamples carry no directory, so they are looked up in the current one. The
    // change holds for the whole process, not just for this test.
    ASSERT_EQ(chdir(LX_SAMPLES_DIR), 0);
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page = {0, 0};
    HPS hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC | GPIT_NORMAL);
    ASSERT_NE(hps, 0u);
    for (const auto& s : kSamples) {
        CHAR szName[80];
        std::snprintf(szName, sizeof szName, "%s", s.name);
        // LoadBitmapFile takes no name, so the resolved one has to be in szFileName before it is
        // called.
        ASSERT_EQ(ResolveFileName(szFileName, szName), RESOLVE_FILE) << s.name;
        HBITMAP hbm = LoadBitmapFile(hps);
        ASSERT_NE(hbm, 0u) << s.name;
        BITMAPINFOHEADER info = {};
        ASSERT_TRUE(GpiQueryBitmapParameters(hbm, &info));
        EXPECT_EQ(info.cx, s.cx) << s.name;
        EXPECT_EQ(info.cy, s.cy) << s.name;
        // A bitmap still selected into a presentation space cannot be deleted, so it is taken out
        // first.
        GpiSetBitmap(hps, 0);
        GpiDeleteBitmap(hbm);
    }
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
}

}  // namespace
