/*
 * Checks which byte images ImageHoldsBitmap accepts as a complete, readable bitmap. A table pairs
 * each image with the expected answer; most images start as a valid 3 x 2 picture that is then cut
 * short or has a header field overwritten. Each one goes through ParseBitmapHeader first, and the
 * parsed result is handed to the check together with the same bytes and length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bitmap/layouts.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/little_endian.h"

using lx::test::BitmapSpec;
using lx::test::Os2Bitmap;
using lx::test::put_u16;

namespace {

// The image is a function, so it is built only when its turn comes, and what names the case in a
// failure message.
struct CheckCase {
    const char* what;
    std::function<std::vector<BYTE>()> image;
    bool holds;
};

// At 3 x 2 this takes 26 header bytes, 256 * 3 = 768 palette bytes and two rows of 4, 802 in all;
// the cuts below are measured against that.
std::vector<BYTE> Grey8(uint16_t cx, uint16_t cy)
{
    BitmapSpec picture{cx, cy, 8, std::vector<uint32_t>(256), [](int x, int y) { return uint32_t(x + y); }};
    return Os2Bitmap(picture);
}

std::vector<BYTE> Mono(uint16_t cx, uint16_t cy)
{
    return Os2Bitmap(
        BitmapSpec{cx, cy, 1, {0, 0xffffff}, [](int x, int y) { return uint32_t((x ^ y) & 1); }});
}

}  // namespace

TEST(ImageHoldsBitmap, RefusesWhatDoesNotLieInsideOrCannotBeRead)
{
    const std::vector<CheckCase> cases = {
        {"8 bits, exactly the size", [] { return Grey8(3, 2); }, true},
        {"1 bit, exactly the size", [] { return Mono(9, 3); }, true},
        {"24 bits",
         [] {
             return Os2Bitmap(BitmapSpec{5, 3, 24, {}, nullptr});
         },
         true},
        {"4 bits",
         [] {
             return Os2Bitmap(BitmapSpec{5, 3, 4, std::vector<uint32_t>(16), nullptr});
         },
         true},
        {"short header", [] { return lx::test::ShortHeader(Grey8(3, 2)); }, true},
        {"a trailing byte more",
         [] {
             auto f = Grey8(3, 2);
             f.push_back(0);
             return f;
         },
         true},
        {"last row one byte short",
         [] {
             // The byte lost is only padding, as 3 pels fill 3 of the row's 4 bytes: the padded
             // row size is what must fit.
             auto f = Grey8(3, 2);
             f.pop_back();
             return f;
         },
         false},
        {"cut in the file header",
         [] {
             auto f = Grey8(3, 2);
             // Ends inside the pel offset, which occupies bytes 10 to 13.
             f.resize(12);
             return f;
         },
         false},
        {"cut in the info header",
         [] {
             auto f = Grey8(3, 2);
             // Ends just before the planes at byte 22 and the bit count at byte 24.
             f.resize(22);
             return f;
         },
         false},
        {"cut in the colour table",
         [] {
             auto f = Grey8(3, 2);
             f.resize(26 + 100);
             return f;
         },
         false},
        {"cut before the rows",
         [] {
             auto f = Grey8(3, 2);
             f.resize(26 + 768);
             return f;
         },
         false},
        {"empty", [] { return std::vector<BYTE>(); }, false},
        {"bit count 0",
         [] {
             auto f = Grey8(3, 2);
             put_u16(f, 24, 0);
             return f;
         },
         false},
        {"bit count 2",
         [] {
             auto f = Grey8(3, 2);
             put_u16(f, 24, 2);
             return f;
         },
         false},
        {"bit count 16",
         [] {
             auto f = Grey8(3, 2);
             put_u16(f, 24, 16);
             return f;
         },
         false},
        {"bit count 32",
         [] {
             auto f = Grey8(3, 2);
             put_u16(f, 24, 32);
             return f;
         },
         false},
        {"24 bits claimed over 1-bit data",
         [] {
             auto f = Mono(8, 8);
             // A row of 8 pels would now take 24 bytes instead of 4, so the rows need 192 bytes
             // where 32 are present.
             put_u16(f, 24, 24);
             return f;
         },
         false},
        {"planes 0",
         [] {
             auto f = Grey8(3, 2);
             put_u16(f, 22, 0);
             return f;
         },
         false},
        {"planes 2",
         [] {
             auto f = Grey8(3, 2);
             put_u16(f, 22, 2);
             return f;
         },
         false},
        {"pixel offset past the end",
         [] {
             auto f = Grey8(3, 2);
             put_u16(f, 10, 2000);
             return f;
         },
         false},
        {"cx and cy 65535 in a tiny file",
         [] {
             auto f = Grey8(3, 2);
             // A row takes 65,536 bytes, and 65,535 of them stay just below 2^32: this is refused
             // for sheer size, without any wrap.
             put_u16(f, 18, 65535);
             put_u16(f, 20, 65535);
             return f;
         },
         false},
        {"cy times the row size wraps at 32 bits",
         [] {
             // 65535 pels of 24 bits take 196,608 bytes a row; 21,846 rows of that are 2^32 + 131,072.
             std::vector<BYTE> f(26 + 131072, 0);
             // The header is written by hand with the pels straight after it at byte 26.
             // Arithmetic in 32 bits would ask for 131,072 bytes of rows, exactly what follows the
             // header.
             f[14] = 12;
             put_u16(f, 10, 26);
             put_u16(f, 18, 65535);
             put_u16(f, 20, 21846);
             put_u16(f, 22, 1);
             put_u16(f, 24, 24);
             return f;
         },
         false},
    };
    for (const CheckCase& c : cases) {
        std::vector<BYTE> image = c.image();
        // Parsing comes before the check even for the empty and cut images, so ParseBitmapHeader
        // also has to cope with a length of 0.
        BitmapFileInfo bfi = ParseBitmapHeader(image.data(), ULONG(image.size()));
        EXPECT_EQ(ImageHoldsBitmap(image.data(), ULONG(image.size()), &bfi) != FALSE, c.holds) << c.what;
    }
}
