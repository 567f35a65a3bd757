// The resources compiler: its source language, its binary writers and its PNG encoder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "resources/rc/parser.h"
#include "resources/rc/png.h"
#include "resources/rc/writer.h"

namespace {

// A small stand-alone header with the forms a define can take: a trailing comment, the suffixes u
// and L, a negative number in parentheses, and a cast, which is not taken as a number.
lxrc::Symbols test_symbols()
{
    lxrc::Symbols s;
    s.add_header(
        "#define MIS_TEXT 0x0001\n"
        "#define MIS_SUBMENU 0x0010\n"
        "#define MIS_SEPARATOR 0x0004   // a line\n"
        "#define WS_VISIBLE 0x80000000u\n"
        "#define LIT_END (-1)\n"
        "#define OD_MEMORY 8L\n"
        "#define WC_FRAME ((PCSZ)(uintptr_t)0xffff0001u)\n");
    return s;
}

TEST(Symbols, DefinesWithSuffixesParenthesesAndSigns)
{
    lxrc::Symbols s = test_symbols();
    // The value must stay positive, so it needs more than a signed 32-bit integer. An unknown name
    // gives an empty result, not a number, since -1 is a value like any other (LIT_END).
    EXPECT_EQ(s.find("WS_VISIBLE"), 0x80000000LL);
    EXPECT_EQ(s.find("LIT_END"), -1);
    EXPECT_EQ(s.find("OD_MEMORY"), 8);
    EXPECT_EQ(s.find("MIS_SEPARATOR"), 4);
    EXPECT_FALSE(s.find("WC_FRAME"));  // not a plain number
}

// Each row is indented by two blanks, so the first pel stands three characters after the heading's
// line feed; the writer tests rely on this when they replace pels of the top row. Other counts
// than 32 make sources to be refused.
std::string pointer_source(char fill, int rows = 32, int width = 32)
{
    std::string s = "pointer 7 hotspot 3 4\n";
    for (int r = 0; r < rows; ++r) s += "  " + std::string(width, fill) + "\n";
    return s;
}

// The id is fixed, so two of these joined define picture 5 twice.
std::string picture_source(int rows, int width, char fill = 'o')
{
    std::string s = "picture 5\n";
    for (int r = 0; r < rows; ++r) s += "  " + std::string(static_cast<size_t>(width), fill) + "\n";
    return s;
}

TEST(Parser, RefusesBadSourcesWithTheirLine)
{
    struct Case {
        std::string source;
        const char* message;  // part of the error, after "t.rc:LINE: "
        int line;
    };
    const Case cases[] = {
        {"nonsense 1\n", "menu, pointer, dialog or picture expected", 1},
        {"menu 1\n  \"~File\" id 1\n\tmore\n", "tab character", 3},
        {"menu 1\n", "a menu needs items", 1},
        {"menu 1\n  \"~File\" id\n", "value missing", 2},
        {"menu 1\n  \"~File\" style MIS_TEXT\n", "without id", 2},
        {"menu 1\n  \"~File\" id UNKNOWN\n", "unknown name 'UNKNOWN'", 2},
        {"menu 1\n  \"~File\" id 70000\n", "out of range", 2},
        {"menu 1\n  \"~File\" id 0x1g\n", "bad number", 2},
        {"menu 1\n  \"~Fi\n", "unterminated string", 2},
        {"menu 1\n  \"\xc3\xa9\" id 1\n", "printable ASCII", 2},
        {"menu 1\n  \"a\\q\" id 1\n", "unknown escape", 2},
        {"menu 1\n  \"a\\x00\" id 1\n", "zero byte", 2},
        {"menu 1\n  \"~File\" id 1 style MIS_SEPARATOR\n", "needs MIS_TEXT", 2},
        {"menu 1\n  \"~File\" id 1 style MIS_TEXT|MIS_SUBMENU\n", "has no items", 2},
        {"menu 1\n  \"~File\" id 1\n    \"~Open\" id 2\n", "no MIS_SUBMENU", 2},
        {"menu 1\n    \"a\" id 1\n  \"b\" id 2\n", "less indented than the first", 3},
        {"menu 1\n  \"a\" id 1 style MIS_TEXT|MIS_SUBMENU\n      \"b\" id 2\n    \"c\" id 3\n",
         "matches no outer level", 4},
        {"menu 1\n  \"a\" id 1\nmenu 1\n  \"b\" id 2\n", "defined twice", 3},
        {"  menu 1\n", "left margin", 1},
        {pointer_source('.', 31), "32 rows", 1},
        {pointer_source('.', 32, 31), "32 pels", 2},
        {pointer_source('x'), "pels are", 2},
        {"pointer 1 hotspot 3\n", "hotspot X Y", 1},
        {picture_source(7, 7), "8 to 256 rows", 1},
        {picture_source(257, 257), "8 to 256 rows", 1},
        {picture_source(16, 15), "as many pels in each row", 2},
        {picture_source(16, 16) + picture_source(16, 16), "picture 5 defined twice", 18},
        {picture_source(8, 8, 'x'), "pels are", 2},
        {"dialog 1\n", "needs its frame", 1},
        {"dialog 1\n  WC_FRAME \"\" 0 0 0 10 10 0\n  WC_FRAME \"\" 0 0 0 10 10 0\n", "one frame", 2},
        {"dialog 1\n  WC_NOTHING \"\" 0 0 0 10 10 0\n", "unknown class", 2},
        {"dialog 1\n  WC_FRAME \"\" 0 0 0 10 10\n", "CLASS TEXT ID", 2},
        {"dialog 1\n  WC_FRAME 12 0 0 0 10 10 0\n", "text expected", 2},
        {"dialog 1\n  WC_FRAME \"\" 0 0 40000 10 10 0\n", "out of range", 2},
        {"dialog 1\n  WC_BUTTON \"\" 0 0 0 10 10 0 flags 1\n", "only a WC_FRAME", 2},
        {"dialog 1\n  WC_FRAME \"\"x 0 0 0 10 10 0\n", "blank expected", 2},
        {"dialog 1\n  WC_FRAME \"\\xFFab\" 0 0 0 10 10 0\n", "write #ID", 2},
    };
    lxrc::Symbols symbols = test_symbols();
    for (const auto& c : cases) {
        // Fresh for each case, so that "defined twice" can come only from the source itself.
        lxrc::Resources out;
        auto error = lxrc::parse_source(c.source, "t.rc", symbols, out);
        ASSERT_TRUE(error.has_value()) << c.source;
        std::string prefix = "t.rc:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(error->rfind(prefix, 0), 0u) << *error;
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
}

TEST(Writer, NestedMenuSizesCountTheirSubmenus)
{
    lxrc::Resources out;
    const char* source =
        "menu 3\n"
        "  \"~A\" id 1 style MIS_TEXT|MIS_SUBMENU   // two levels below\n"
        "    \"~B\" id 2 style MIS_TEXT|MIS_SUBMENU\n"
        "      \"C\" id 3\n"
        "  separator id -1\n";
    ASSERT_FALSE(lxrc::parse_source(source, "m", test_symbols(), out));
    ASSERT_EQ(out.menus.size(), 1u);
    // Built from the inside out, the sizes are 18 for C's level, 10 + 9 + 18 = 37 for B's and 10 +
    // 9 + 37 + 6 = 62 for the whole. A submenu follows directly after the text of the item that
    // owns it. Items written without a style get one: C, having text, gets MIS_TEXT, and the
    // separator MIS_SEPARATOR.
    std::vector<uint8_t> b = lxrc::menu_template(out.menus[0]);
    // Outer 10 + A (6 + 3) + [B level: 10 + B (6 + 3) + [C level: 10 + 6 + 2]] + separator 6.
    const std::vector<uint8_t> expected = {
        62,   0, 0, 0, 82,   3,    10,  0,   2, 0,  // outer header, 2 items
        0x11, 0, 0, 0, 1,    0,    '~', 'A', 0,     // A
        37,   0, 0, 0, 82,   3,    10,  0,   1, 0,  // A's submenu
        0x11, 0, 0, 0, 2,    0,    '~', 'B', 0,     // B
        18,   0, 0, 0, 82,   3,    10,  0,   1, 0,  // B's submenu
        1,    0, 0, 0, 3,    0,    'C', 0,          // C
        4,    0, 0, 0, 0xFF, 0xFF,                  // separator, no text
    };
    EXPECT_EQ(b, expected);
}

TEST(Writer, DialogWithNestedItemsNamedClassAndReference)
{
    lxrc::Resources out;
    // The indentation makes the tree: the frame owns the named class item and the button, and the
    // static belongs to the named class item.
    const char* source =
        "dialog 9\n"
        "  WC_FRAME \"T\" 0 1 2 100 50 WS_VISIBLE flags 0x100\n"
        "    \"MyClass\" #5 7 -3 4 5 6 0\n"
        "      WC_STATIC \"x\\\"y\" 8 0 0 1 1 0\n"
        "    WC_BUTTON \"\" -1 0 0 1 1 0\n";
    ASSERT_FALSE(lxrc::parse_source(source, "d", test_symbols(), out));
    std::vector<uint8_t> b = lxrc::dialog_template(out.dialogs[0]);
    auto u16 = [&](size_t at) { return lx::le16(b, at); };
    // The header takes 14 bytes and each of the four items 30, so the texts begin at 134 and the
    // whole comes to 157 bytes. Items stand in source order, parents before children: frame 0,
    // named class 1, static 2, button 3.
    size_t items = 14, end_of_items = 14 + 4 * 30;
    // Texts "T", ref 5, "x\"y", "", then "MyClass", then the frame flags.
    size_t expected_size = end_of_items + 2 + 4 + 4 + 1 + 8 + 4;
    ASSERT_EQ(b.size(), expected_size);
    EXPECT_EQ(u16(0), expected_size);
    // Only direct children count; the static is not the frame's.
    EXPECT_EQ(u16(items + 2), 2);       // frame: two children
    EXPECT_EQ(u16(items + 30 + 2), 1);  // named class item: one child
    // The length leaves out the final zero, though the name is stored with one, as the eight bytes
    // compared below show.
    EXPECT_EQ(u16(items + 30 + 4), 7);  // cchClassName
    size_t class_at = u16(items + 30 + 6);
    EXPECT_EQ(std::string(b.begin() + class_at, b.begin() + class_at + 8), std::string("MyClass\0", 8));
    EXPECT_EQ(static_cast<int16_t>(u16(items + 30 + 16)), -3);  // x
    // Names, texts and control data are found by offsets from the start of the template. A
    // reference stands where a text would: 0xFF, then the id in two bytes, low byte first.
    size_t ref_at = u16(items + 30 + 10);
    EXPECT_EQ(b[ref_at], 0xFF);
    EXPECT_EQ(u16(ref_at + 1), 5);
    size_t frame_data = u16(items + 28);
    EXPECT_EQ(frame_data, expected_size - 4);
    EXPECT_EQ(u16(frame_data), 0x100);
    EXPECT_EQ(u16(items + 3 * 30 + 24), 0xFFFF);  // the button's id
    // An offset of 0 means none, which cannot be confused with real data since the header lies
    // there.
    EXPECT_EQ(u16(items + 3 * 30 + 28), 0);       // no control data
}

TEST(Writer, PointerMasksFromPels)
{
    lxrc::Resources out;
    std::string source = pointer_source('.');
    // Top row: black, white, transparent, inverted in its first four pels.
    source.replace(source.find('\n') + 3, 4, "#o.~");
    ASSERT_FALSE(lxrc::parse_source(source, "p", test_symbols(), out));
    std::vector<uint8_t> b = lxrc::pointer_file(out.pointers[0]);
    // 32 bytes come before the masks, then two masks of 32 rows at 4 bytes each: 32 + 2 * 128 =
    // 288.
    ASSERT_EQ(b.size(), 288u);
    EXPECT_EQ(b[6], 3);  // xHotspot
    EXPECT_EQ(b[8], 4);  // yHotspot
    // The top row is row 31 of each mask: XOR at 32 + 31 * 4, AND at 32 + 63 * 4.
    EXPECT_EQ(b[32 + 31 * 4], 0b0101'0000);
    // The leftmost pel is the highest bit. For black, white, transparent, inverted the XOR bits
    // are 0, 1, 0, 1 and the AND bits 0, 0, 1, 1; the four transparent pels after them add 0000
    // and 1111.
    EXPECT_EQ(b[32 + 63 * 4], 0b0011'1111);
    EXPECT_EQ(b[32 + 0], 0);          // bottom row, XOR: all transparent
    EXPECT_EQ(b[32 + 32 * 4], 0xFF);  // bottom row, AND
}

TEST(Writer, PicturesAndPointersMagnifiedByWholeFactors)
{
    lxrc::Resources out;
    std::string source = picture_source(8, 8);
    source.replace(source.find('\n') + 3, 3, "#.~");  // top row: black, transparent, inverted
    source += pointer_source('o');
    ASSERT_FALSE(lxrc::parse_source(source, "p", test_symbols(), out));
    ASSERT_EQ(out.pictures.size(), 1u);
    std::vector<uint8_t> rgba = lxrc::picture_rgba(out.pictures[0], 3);
    ASSERT_EQ(rgba.size(), 24u * 24 * 4);
    // Rows count from the top here, unlike those of the pointer masks, and each pel is four bytes:
    // red, green, blue, alpha.
    auto pel = [&](int x, int y) {
        size_t at = (static_cast<size_t>(y) * 24 + static_cast<size_t>(x)) * 4;
        return std::vector<uint8_t>(rgba.begin() + static_cast<ptrdiff_t>(at),
                                    rgba.begin() + static_cast<ptrdiff_t>(at) + 4);
    };
    using Pel = std::vector<uint8_t>;
    // At factor 3 each source pel fills a block of 3 x 3, so the second pel of the source covers
    // columns 3 to 5.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pel(x, y), (Pel{0, 0, 0, 255}));
            EXPECT_EQ(pel(3 + x, y), (Pel{0, 0, 0, 0}));
            EXPECT_EQ(pel(6 + x, y), (Pel{0, 0, 0, 255}));  // inverted shows as black
            EXPECT_EQ(pel(9 + x, y), (Pel{255, 255, 255, 255}));
        }
    }
    // First pel of the second source row: the black block above ends after exactly three rows.
    EXPECT_EQ(pel(0, 3), (Pel{255, 255, 255, 255}));
    lxrc::Picture pointer = lxrc::picture_of(out.pointers[0]);
    EXPECT_EQ(pointer.rows.size(), 32u);
    EXPECT_EQ(lxrc::picture_rgba(pointer, 2).size(), 64u * 64 * 4);
}

TEST(Png, ChecksumsOfKnownInputs)
{
    const std::string text = "123456789";
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The usual check value of CRC-32 for these nine digits, without a final zero.
    EXPECT_EQ(lxrc::crc32(bytes), 0xCBF43926u);
}

// Decoded with zlib as a PNG reader would: chunks and their CRCs, the header, and the deflated
// rows (filter byte 0, then the pels), over more than one 64 KiB window of a picture whose rows
// repeat, as a magnified icon's do, so that it must come out much smaller than its pels.
TEST(Png, DeflatedPictureDecodesToItsRows)
{
    // 200 * 100 pels of 4 bytes and 100 filter bytes make 80100 bytes, more than the 65536 of one
    // window.
    const uint32_t width = 200, height = 100;
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        // x counts bytes, not pels: x % 4 is the channel, and x / 32 changes every 8 pels. Sums
        // above 255 wrap in the cast, which does no harm to the repetition.
        for (uint32_t x = 0; x < width * 4; ++x)
            rgba[y * width * 4 + x] = static_cast<uint8_t>(y / 8 * 37 + x % 4 * 91 + x / 32);  // 8 x 8 blocks
    }
    std::vector<uint8_t> png = lxrc::encode_png(rgba, width, height);

    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u);
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    auto u32 = [&](size_t at) {
        return uint32_t{png[at]} << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    std::vector<std::string> types;
    std::vector<uint8_t> ihdr, idat;
    // A chunk without data takes 12 bytes: length, type and CRC, 4 each. The length is checked
    // against the end of the file before anything is read by it.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = u32(at);
        ASSERT_LE(at + 12 + length, png.size());
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        types.push_back(type);
        // The CRC covers type and data but not the length. It is computed by zlib, so the encoder
        // is not measured by its own checksum.
        EXPECT_EQ(u32(at + 8 + length), ::crc32(0, png.data() + at + 4, 4 + length)) << type;
        std::vector<uint8_t>& data = type == "IHDR" ? ihdr : idat;
        data.insert(data.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Width and height with the high byte first, then 8 bits per channel, colour type 6 (RGB with
    // alpha), and the standard compression and filter methods without interlacing.
    EXPECT_EQ(ihdr, (std::vector<uint8_t>{0, 0, 0, 200, 0, 0, 0, 100, 8, 6, 0, 0, 0}));

    // The spare byte lets a stream that is one byte too long still decode, and then show itself in
    // raw_size.
    std::vector<uint8_t> raw(height * (1 + size_t{width} * 4) + 1);
    uLongf raw_size = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &raw_size, idat.data(), idat.size()), Z_OK);
    ASSERT_EQ(raw_size, raw.size() - 1);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = raw.data() + y * (1 + size_t{width} * 4);
        ASSERT_EQ(row[0], 0) << y;
        ASSERT_TRUE(std::equal(row + 1, row + 1 + width * 4, rgba.begin() + y * width * 4)) << y;
    }
    // Less than 4000 bytes for 80000 bytes of pels, which takes real matching of repeated rows and
    // not just stored blocks.
    EXPECT_LT(png.size(), rgba.size() / 20);
    // Pels for 100 rows with a height of 99: a buffer that does not fit the size given is refused.
    EXPECT_THROW(lxrc::encode_png(rgba, width, height - 1), std::invalid_argument);
}

}  // namespace
