/*
 * Feeds hand-built byte images to the bitmap header parser and checks both the fields it returns
 * and the bytes it leaves in the buffer. One test walks a table of cases, parsing a copy of each
 * image, because a short header makes the parser write into its input. The other changes bytes
 * outside the fields one at a time and expects the result of the untouched image.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bitmap/layouts.h"

namespace {

// An image of `size` bytes, zero but for the byte runs given at their offsets.
std::vector<BYTE> Image(size_t size, std::vector<std::pair<size_t, std::vector<BYTE>>> runs)
{
    // Runs are not checked against `size`, so they must end within it; where two overlap, the
    // later one wins.
    std::vector<BYTE> image(size, 0);
    for (auto& [offset, bytes] : runs)
        for (size_t i = 0; i < bytes.size(); ++i) image[offset + i] = bytes[i];
    return image;
}

struct ParseCase {
    const char* what;
    std::vector<BYTE> image;
    USHORT layout, cx, cy, offInfoHeader, offPixels;
    // Laid over a copy of `image` to form the expected buffer; empty means the parse must write
    // nothing. Where the image ends early, only the bytes that exist are listed: two of them at
    // offset 10 for 12 bytes, one for 11.
    std::vector<std::pair<size_t, std::vector<BYTE>>> changed;  // bytes that differ afterwards
};

}  // namespace

TEST(ParseBitmapHeader, TellsTheLayoutAndFindsHeaderAndPixels)
{
    // Fields are little-endian: bytes 05 01 at offset 18 give cx 0x0105. A 32-bit value of exactly
    // 12 at offset 14 selects the standard layout, with cx and cy at 18 and 20; anything else
    // reads as a short header, with cx and cy at 14 and 16. So 12, 0, 1, 0 is 65548, not 12, and
    // reads as 12 wide and 1 high.
    const std::vector<ParseCase> cases = {
        {"standard",
         Image(64,
               {{0, {'B', 'M'}}, {10, {0x20, 0, 0, 0}}, {14, {12, 0, 0, 0}}, {18, {0x05, 0x01, 0x03, 0x02}}}),
         LAYOUT_STANDARD,
         0x0105,
         0x0203,
         14,
         0x20,
         {}},
        {"short header 256 x 128",
         Image(64, {{10, {0x1a, 0x00, 0x77, 0x66}}, {14, {0x00, 0x01, 0x80, 0x00, 1, 0, 8, 0}}}),
         LAYOUT_SHORT_HEADER,
         256,
         128,
         10,
         0x1a,
         {{10, {12, 0, 0, 0}}}},
        {"short header 12 wide and 0 high reads as standard",
         Image(64, {{10, {0x1a, 0}}, {14, {12, 0, 0, 0}}, {18, {1, 0, 24, 0}}}),
         LAYOUT_STANDARD,
         1,
         24,
         14,
         0x1a,
         {}},
        {"a 40-byte info header reads as short header",
         Image(64, {{10, {54, 0, 0, 0}}, {14, {40, 0, 0, 0}}, {18, {9, 0, 0, 0}}}),
         LAYOUT_SHORT_HEADER,
         40,
         0,
         10,
         54,
         {{10, {12, 0, 0, 0}}}},
        {"a 64-byte info header reads as short header",
         Image(80, {{10, {78, 0, 0, 0}}, {14, {64, 0, 0, 0}}}),
         LAYOUT_SHORT_HEADER,
         64,
         0,
         10,
         78,
         {{10, {12, 0, 0, 0}}}},
        {"offBits of 65536 + 32 gives 32",
         Image(64, {{10, {32, 0, 1, 0}}, {14, {12, 0, 0, 0}}}),
         LAYOUT_STANDARD,
         0,
         0,
         14,
         32,
         {}},
        {"65535 is a large width, not a negative one",
         Image(32, {{10, {26, 0}}, {14, {12, 0, 0, 0}}, {18, {0xff, 0xff, 0x00, 0x80}}}),
         LAYOUT_STANDARD,
         65535,
         32768,
         14,
         26,
         {}},
        {"the high half of the length field counts",
         Image(32, {{10, {26, 0}}, {14, {12, 0, 1, 0}}}),
         LAYOUT_SHORT_HEADER,
         12,
         1,
         10,
         26,
         {{10, {12, 0, 0, 0}}}},
        {"an image too short for the length field",
         Image(12, {{10, {0x34, 0x12}}}),
         LAYOUT_SHORT_HEADER,
         0,
         0,
         10,
         0x1234,
         {{10, {12, 0}}}},
        {"an image of 11 bytes",
         Image(11, {{10, {0x34}}}),
         LAYOUT_SHORT_HEADER,
         0,
         0,
         10,
         0x34,
         {{10, {12}}}},
        {"an empty image", {}, LAYOUT_SHORT_HEADER, 0, 0, 10, 0, {}},
    };
    for (const ParseCase& c : cases) {
        std::vector<BYTE> image = c.image;
        // For the empty image data() may be null, so a size of 0 has to be answered without
        // reading or writing.
        BitmapFileInfo bfi = ParseBitmapHeader(image.data(), ULONG(image.size()));
        EXPECT_EQ(bfi.usLayout, c.layout) << c.what;
        EXPECT_EQ(bfi.cx, c.cx) << c.what;
        EXPECT_EQ(bfi.cy, c.cy) << c.what;
        EXPECT_EQ(bfi.offInfoHeader, c.offInfoHeader) << c.what;
        EXPECT_EQ(bfi.offPixels, c.offPixels) << c.what;
        std::vector<BYTE> expected = c.image;
        for (auto& [offset, bytes] : c.changed)
            for (size_t i = 0; i < bytes.size(); ++i) expected[offset + i] = bytes[i];
        // Comparing the whole buffer also catches a write outside the listed bytes.
        EXPECT_EQ(image, expected) << c.what;
    }
}

TEST(ParseBitmapHeader, BytesOutsideTheFieldsChangeNoResult)
{
    const std::vector<BYTE> standard =
        Image(40, {{10, {26, 0}}, {14, {12, 0, 0, 0}}, {18, {3, 0, 2, 0, 1, 0, 24, 0}}});
    // The temporary copy lives until the call has returned, and `standard` keeps its bytes for the
    // loop.
    BitmapFileInfo reference = ParseBitmapHeader(std::vector<BYTE>(standard).data(), ULONG(standard.size()));
    // Offsets 12 and 13 are the upper half of the value at 10, of which offPixels takes only the
    // lower 16 bits.
    for (size_t offset : {0, 1, 2, 5, 6, 8, 9, 12, 13}) {
        std::vector<BYTE> image = standard;
        image[offset] ^= 0xa5;
        BitmapFileInfo bfi = ParseBitmapHeader(image.data(), ULONG(image.size()));
        EXPECT_EQ(bfi.usLayout, reference.usLayout) << offset;
        EXPECT_EQ(bfi.cx, reference.cx) << offset;
        EXPECT_EQ(bfi.cy, reference.cy) << offset;
        EXPECT_EQ(bfi.offInfoHeader, reference.offInfoHeader) << offset;
        EXPECT_EQ(bfi.offPixels, reference.offPixels) << offset;
    }
}
