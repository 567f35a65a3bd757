// Files written by netpbm (ppmtobmp -os2) and ImageMagick (BMP2:) from the PPM pictures beside
// them, loaded and compared pel by pel with those pictures, in both layouts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/bitmap/loader_fixture.h"
#include "tests/support/bitmap_file.h"

using lx::test::LoaderTest;

namespace {

struct Picture {
    int cx = 0, cy = 0;
    std::vector<uint32_t> pels;  // top row first, 0x00RRGGBB
};

// A binary PPM (P6, maxval 255) as the producers were given it.
Picture ReadPpm(const std::string& path)
{
    // The extraction below skips white space but not comment lines, so the PPM header must have
    // none.
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Picture p;
    in >> magic >> p.cx >> p.cy >> maxval;
    // Takes the single white-space byte after maxval; left in place, it would shift every colour
    // by one byte.
    in.get();
    for (int i = 0; i < p.cx * p.cy; ++i) {
        unsigned char rgb[3];
        in.read(reinterpret_cast<char*>(rgb), 3);
        // Red goes highest: 255, 128, 0 becomes 0xff8000, the form in which Pels returns a loaded
        // bitmap.
        p.pels.push_back((uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2]);
    }
    return p;
}

// A file that cannot be opened gives an empty vector, which the size assertion in the test
// catches.
std::vector<BYTE> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(LoaderTest, ProducersFilesGiveThePelsTheyWereGiven)
{
    struct Produced {
        const char* bmp;
        const char* ppm;
        int bits;
    };
    const Produced files[] = {
        {"rgb24-netpbm.bmp", "rgb24.ppm", 24}, {"rgb24-magick.bmp", "rgb24.ppm", 24},
        {"pal8-netpbm.bmp", "pal8.ppm", 8},    {"pal8-magick.bmp", "pal8.ppm", 8},
        {"pal4-netpbm.bmp", "pal4.ppm", 4},    {"pal4-magick.bmp", "pal4.ppm", 4},
        {"two1-netpbm.bmp", "two1.ppm", 1},    {"two1-magick.bmp", "two1.ppm", 1},
        {"bw1-netpbm.bmp", "bw1.ppm", 1},      {"bw1-magick.bmp", "bw1.ppm", 1},
        {"bw1-whitefirst.bmp", "bw1.ppm", 1},
    };
    for (const Produced& f : files) {
        Picture picture = ReadPpm(std::string(LX_FIXTURES_DIR "/") + f.ppm);
        std::vector<BYTE> standard = ReadFile(std::string(LX_FIXTURES_DIR "/") + f.bmp);
        // Guards the read of byte 24 below, the low byte of the bit count.
        ASSERT_GT(standard.size(), 26u) << f.bmp;
        ASSERT_EQ(standard[24], f.bits) << f.bmp << " is not of the bit count it stands for";
        for (bool short_header : {false, true}) {
            // WriteFile also puts the name in szFileName; that is how the loader learns which file
            // to open, since it is passed only the presentation space.
            WriteFile("PIC.BMP", short_header ? lx::test::ShortHeader(standard) : standard);
            HBITMAP hbm = LoadBitmapFile(hpsMemory);
            ASSERT_NE(hbm, 0u) << f.bmp << (short_header ? " (short header)" : "");
            BITMAPINFOHEADER query{};
            GpiQueryBitmapParameters(hbm, &query);
            EXPECT_EQ(query.cx, picture.cx) << f.bmp;
            EXPECT_EQ(query.cy, picture.cy) << f.bmp;
            EXPECT_EQ(Pels(hbm), picture.pels) << f.bmp << (short_header ? " (short header)" : "");
            // The bitmap is still selected after Pels, and a selected bitmap cannot be deleted.
            // Clearing it also gives the next load an empty presentation space.
            GpiSetBitmap(hpsMemory, 0);
            GpiDeleteBitmap(hbm);
        }
    }
}
