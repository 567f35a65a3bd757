/*
 * Feeds GpiSetBitmapBits with rows in the formats it reads and compares the bitmap's pels with the
 * expected colours. A test builds an info header with its colour table, selects a fresh bitmap
 * into a memory PS, passes the rows bottom first and reads the pels back. The call returns the
 * number of rows it set, or -1 when it refuses its arguments. Small hand-written rows check bit
 * and byte order; pseudo-random rows check short widths and large bitmaps, where the way of
 * converting may change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/memory_ps.h"

using lx::test::MemoryPs;

namespace {

// An info header (cbFix 12) followed by its colour table, as GpiSetBitmapBits reads it.
std::vector<BYTE> InfoWithTable(USHORT cx, USHORT cy, USHORT planes, USHORT bits,
                                const std::vector<uint32_t>& colours)
{
    // The header's bytes are copied in and the colours appended right behind it, three bytes each
    // with no padding. The table is as long as the list given, so the caller must supply as many
    // entries as the pels can index.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header{12, cx, cy, planes, bits};
    std::memcpy(info.data(), &header, sizeof header);
    for (uint32_t c : colours) {
        info.push_back(static_cast<BYTE>(c));        // blue
        info.push_back(static_cast<BYTE>(c >> 8));   // green
        info.push_back(static_cast<BYTE>(c >> 16));  // red
    }
    return info;
}

const BITMAPINFO* AsInfo(const std::vector<BYTE>& bytes)
{
    // The result points into the vector, which must outlive it and must not grow meanwhile.
    return reinterpret_cast<const BITMAPINFO*>(bytes.data());
}

// One format with its input and result. The colour list is empty for 24 bits, where the rows hold
// the colours themselves.
struct RowsCase {
    const char* what;
    USHORT cx;
    USHORT bits;
    std::vector<uint32_t> colours;
    std::vector<BYTE> rows;                       // two rows, bottom first, each padded to 4 bytes
    std::vector<std::vector<uint32_t>> expected;  // the two rows' pels, bottom first
};

}  // namespace

TEST(SetBitmapBits, ConvertsEachFormatBottomUpWithPaddedRows)
{
    const uint32_t W = 0xffffff, K = 0x000000, R = 0xc01020, G = 0x20c010, B = 0x1020c0, Y = 0xe0d040;
    // The leftmost pel sits in the highest bits. For 9 pels of 1 bit, 0xb3 0x80 reads 1 0 1 1 0 0
    // 1 1 1, and as white is entry 0 that gives K W K K W W K K K. For 4 bits, 0x12 0x30 gives
    // entries 1, 2, 3. Five pels of 8 bits take 5 bytes and are padded to 8.
    const std::vector<RowsCase> cases = {
        {"1 bit, white first, 9 wide",
         9,
         1,
         {W, K},
         {0xb3, 0x80, 0, 0, /**/ 0x4c, 0x00, 0, 0},
         {{K, W, K, K, W, W, K, K, K}, {W, K, W, W, K, K, W, W, W}}},
        {"1 bit, two colours", 3, 1, {R, G}, {0xa0, 0, 0, 0, /**/ 0x40, 0, 0, 0}, {{G, R, G}, {R, G, R}}},
        {"4 bits, 3 wide",
         3,
         4,
         {K, R, G, B, Y, W, K, K, K, K, K, K, K, K, K, W},
         {0x12, 0x30, 0, 0, /**/ 0x45, 0xf0, 0, 0},
         {{R, G, B}, {Y, W, W}}},
        {"8 bits, 5 wide",
         5,
         8,
         [&] {
             // Entries the rows do not use stay black, so a wrong index shows up as a wrong
             // colour.
             std::vector<uint32_t> t(256, K);
             t[1] = R, t[2] = G, t[3] = B, t[200] = Y, t[255] = W;
             return t;
         }(),
         {1, 2, 3, 200, 255, 0, 0, 0, /**/ 255, 200, 3, 2, 1, 0, 0, 0},
         {{R, G, B, Y, W}, {W, Y, B, G, R}}},
        {"24 bits, 3 wide",
         3,
         24,
         {},
         {0x20,      0x10, 0xc0, 0x10, 0xc0, 0x20, 0xc0, 0x20, 0x10, 0, 0, 0,
          /**/ 0x40, 0xd0, 0xe0, 0xff, 0xff, 0xff, 0,    0,    0,    0, 0, 0},
         {{R, G, B}, {Y, W, K}}},
    };
    for (const RowsCase& c : cases) {
        MemoryPs mem;
        ASSERT_NE(mem.select_new(c.cx, 2), 0u);
        std::vector<BYTE> info = InfoWithTable(c.cx, 2, 1, c.bits, c.colours);
        EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 2, c.rows.data(), AsInfo(info)), 2) << c.what;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < c.cx; ++x)
                EXPECT_EQ(mem.pel(x, y), c.expected[y][x]) << c.what << " at " << x << "," << y;
    }
}

// 24-bit rows are converted several pels at a time where the processor allows: every width around
// those steps gets each pel right, from a buffer that ends where the rows do.
TEST(SetBitmapBits, TwentyFourBitRowsOfEveryShortWidth)
{
    for (USHORT cx = 1; cx <= 21; ++cx) {
        // Rounds the row up to a multiple of 4 bytes: 5 pels are 120 bits, (120 + 31) / 32 = 4
        // words, 16 bytes. Widths 4, 8, 12 and so on have no padding at all, so their last pel
        // ends exactly at the buffer's end.
        size_t row_bytes = (size_t{cx} * 24 + 31) / 32 * 4;
        std::vector<BYTE> rows(2 * row_bytes);
        uint32_t seed = cx;
        // A fixed generator seeded with the width gives the same bytes in each run, so a failure
        // can be repeated. The top byte is taken from each step.
        for (BYTE& b : rows) b = static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 24);
        MemoryPs mem;
        ASSERT_NE(mem.select_new(cx, 2), 0u);
        std::vector<BYTE> info = InfoWithTable(cx, 2, 1, 24, {});
        EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 2, rows.data(), AsInfo(info)), 2);
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < cx; ++x) {
                const BYTE* pel = &rows[size_t(y) * row_bytes + 3 * size_t(x)];
                uint32_t want = (uint32_t{pel[2]} << 16) | (uint32_t{pel[1]} << 8) | pel[0];
                EXPECT_EQ(mem.pel(x, y), want) << cx << " wide, at " << x << "," << y;
            }
        }
    }
}

TEST(SetBitmapBits, RefusesFormatsItDoesNotRead)
{
    struct Format {
        ULONG cbFix;
        USHORT planes;
        USHORT bits;
    };
    // The first four entries vary the bit count, the next three the number of planes and the last
    // two the header length. Apart from the value being tested, the header is one that would be
    // accepted.
    const Format refused[] = {{12, 1, 0}, {12, 1, 2},  {12, 1, 16}, {12, 1, 32}, {12, 0, 8},
                              {12, 2, 8}, {12, 3, 24}, {40, 1, 8},  {0, 1, 8}};
    MemoryPs mem;
    ASSERT_NE(mem.select_new(4, 4), 0u);
    // Large enough for 4 rows of 4 pels at 32 bits, the widest format tried.
    std::vector<BYTE> rows(4 * 4 * 4);
    for (const Format& f : refused) {
        std::vector<BYTE> info = InfoWithTable(4, 4, f.planes, f.bits, std::vector<uint32_t>(256));
        // InfoWithTable writes 12 as the length, so the case's own value is put over it, at the
        // very start of the header.
        std::memcpy(info.data(), &f.cbFix, sizeof f.cbFix);
        EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 4, rows.data(), AsInfo(info)), -1)
            << f.cbFix << " " << f.planes << " " << f.bits;
    }
}

TEST(SetBitmapBits, NeedsASelectedBitmapAndData)
{
    std::vector<BYTE> info = InfoWithTable(2, 2, 1, 24, {});
    std::vector<BYTE> rows(16);
    MemoryPs mem;
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 2, rows.data(), AsInfo(info)), -1);  // nothing selected
    // From here on a bitmap is selected, so each later refusal comes from the one bad argument in
    // the call.
    mem.select_new(2, 2);
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 2, nullptr, AsInfo(info)), -1);
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 2, rows.data(), nullptr), -1);
    EXPECT_EQ(GpiSetBitmapBits(0, 0, 2, rows.data(), AsInfo(info)), -1);
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, -1, 2, rows.data(), AsInfo(info)), -1);
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, -2, rows.data(), AsInfo(info)), -1);
}

TEST(SetBitmapBits, SetsOnlyTheRowsThatTheBitmapHas)
{
    std::vector<BYTE> info = InfoWithTable(1, 4, 1, 24, {});
    // Four rows of one pel: three colour bytes and one byte of padding each. The bitmap below has
    // only three rows.
    const std::vector<BYTE> rows = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    MemoryPs mem;
    mem.select_new(1, 3);
    for (int32_t y = 0; y < 3; ++y) mem.set_pel(0, y, 0xabcdef);
    // The first row of the data goes to row 1 of the bitmap: the start row moves the target, not
    // the place where reading begins.
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, 1, 1, rows.data(), AsInfo(info)), 1);
    EXPECT_EQ(mem.pel(0, 0), 0xabcdefu);
    EXPECT_EQ(mem.pel(0, 1), 0x030201u);
    EXPECT_EQ(mem.pel(0, 2), 0xabcdefu);
    // Four rows are asked for and three exist, so the result is 3 and the fourth data row is left
    // out.
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 4, rows.data(), AsInfo(info)), 3);
    EXPECT_EQ(mem.pel(0, 2), 0x090807u);
    // Starting just past the last row is no error. It sets nothing and returns 0, as does a count
    // of 0.
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, 3, 1, rows.data(), AsInfo(info)), 0);
    EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 0, rows.data(), AsInfo(info)), 0);
}

TEST(SetBitmapBits, WidthsOf32768AndMoreAreUnsigned)
{
    // As signed 16-bit numbers these widths would be negative, -25536 and -1.
    for (USHORT cx : {USHORT{40000}, USHORT{65535}}) {
        for (USHORT bits : {USHORT{1}, USHORT{24}}) {
            MemoryPs mem;
            ASSERT_NE(mem.select_new(cx, 2), 0u);
            std::vector<BYTE> info = InfoWithTable(cx, 2, 1, bits, {0x000000, 0x123456});
            size_t row_bytes = (size_t{cx} * bits + 31) / 32 * 4;
            std::vector<BYTE> rows(2 * row_bytes, 0);
            // The last pel of the top row: a set bit, or blue 0x56 green 0x34 red 0x12.
            if (bits == 1) {
                // For 40000 wide, the last pel is bit 39999: byte 4999 of the row, mask 0x80 >> 7
                // = 0x01. For 65535 wide it is byte 8191, mask 0x02.
                rows[row_bytes + (cx - 1) / 8] = static_cast<BYTE>(0x80 >> ((cx - 1) % 8));
            } else {
                rows[row_bytes + 3 * (cx - 1)] = 0x56;
                rows[row_bytes + 3 * (cx - 1) + 1] = 0x34;
                rows[row_bytes + 3 * (cx - 1) + 2] = 0x12;
            }
            EXPECT_EQ(GpiSetBitmapBits(mem.hps, 0, 2, rows.data(), AsInfo(info)), 2);
            EXPECT_EQ(mem.pel(cx - 1, 1), 0x123456u) << cx << " " << bits;
            // The left neighbour and the pel in the row below stay 0, so a pel set in the wrong
            // column or row would be noticed.
            EXPECT_EQ(mem.pel(cx - 2, 1), 0u) << cx << " " << bits;
            EXPECT_EQ(mem.pel(cx - 1, 0), 0u) << cx << " " << bits;
        }
    }
}

// Rows are set in bands on worker threads once a bitmap is large: every row must still come from
// its own source row, bands meeting anywhere, the first row set not being row 0.
TEST(SetBitmapBits, LargeBitmapsSetEveryRowFromItsOwnSource)
{
    const USHORT cx = 1031, cy = 4099;  // over 4 Mpels, rows of an odd length
    for (USHORT bits : {USHORT{1}, USHORT{8}, USHORT{24}}) {
        SCOPED_TRACE(bits);
        std::vector<uint32_t> colours(bits == 24 ? 0 : 1u << bits);
        // The multiplier is odd, so entries differ from one another in 24 bits. Entry 0 is
        // 0x102030 and not black, which tells it from a row that was never set.
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = uint32_t(i * 0x010203u + 0x102030u) & 0xffffff;
        std::vector<BYTE> info = InfoWithTable(cx, cy, 1, bits, colours);
        size_t row_bytes = (size_t{cx} * bits + 31) / 32 * 4;
        std::vector<BYTE> rows(row_bytes * cy);
        uint32_t seed = 99;
        for (BYTE& b : rows) b = static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 24);
        // Works out a pel straight from the source bytes, apart from the conversion under test.
        // For 1 bit, x = 0 is bit 7 of the first byte.
        auto expected = [&](uint32_t x, uint32_t source_row) {
            const BYTE* row = &rows[source_row * row_bytes];
            if (bits == 24)
                return (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
            uint32_t index = bits == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
            return colours[index];
        };
        MemoryPs mem;
        ASSERT_NE(mem.select_new(cx, cy), 0u);
        const LONG first = 3;
        // Of the 4099 rows offered, 4096 fit above row 3. Bitmap row y takes source row y - 3,
        // rows 0 to 2 keep the 0 of a new bitmap, and the last three source rows are not used.
        EXPECT_EQ(GpiSetBitmapBits(mem.hps, first, cy, rows.data(), AsInfo(info)), cy - first);
        lx::gpi::PackedPels s = mem.pels();
        size_t wrong = 0;
        for (uint32_t y = 0; y < cy; ++y) {
            for (uint32_t x = 0; x < cx; ++x) {
                uint32_t want = y < uint32_t(first) ? 0u : expected(x, y - first);
                // Each wrong pel is counted, but only the first five are reported, so one
                // misplaced band does not print millions of lines. The total is checked at the
                // end.
                if (s.pel(int32_t(x), int32_t(y)) != want && wrong++ < 5)
                    ADD_FAILURE() << "pel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}
