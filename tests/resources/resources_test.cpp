// The program's compiled resources, read back from the resource table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/lantorix.h"
#include "platform/little_endian.h"
#include "platform/resources.h"
#include "platform/win/dlgtemplate.h"

namespace {

using lx::le16;
using lx::le32;

// The fields are packed without padding, so some 4-byte values lie at offsets such as 2 and 14 and
// are read from bytes rather than through a struct.
TEST(Pointer, HeaderOfThe288ByteIcon)
{
    auto b = lx::find_resource(RT_POINTER, ID_RESOURCES);
    ASSERT_EQ(b.size(), 288u);
    EXPECT_EQ(b[0], 'I');
    EXPECT_EQ(b[1], 'C');
    struct Field {
        size_t at;
        int width;
        uint32_t value;
        const char* what;
    };
    // cy is 64 for a 32-row icon because the two masks are counted as one bitmap of double height.
    // The part of cbFix bytes starts at 14 and ends at 14 + 12 = 26, and the 6 colour bytes after
    // it lead to offBits, 32.
    const Field fields[] = {
        {2, 4, 288, "cbSize"},  {6, 2, 16, "xHotspot"}, {8, 2, 16, "yHotspot"},
        {10, 4, 32, "offBits"}, {14, 4, 12, "cbFix"},   {18, 2, 32, "cx"},
        {20, 2, 64, "cy"},      {22, 2, 1, "cPlanes"},  {24, 2, 1, "cBitCount"},
    };
    for (const auto& f : fields) EXPECT_EQ(f.width == 4 ? le32(b, f.at) : le16(b, f.at), f.value) << f.what;
    const uint8_t colours[6] = {0, 0, 0, 255, 255, 255};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(b[26 + i], colours[i]) << "colour byte " << i;
}

// A pel's two mask bits; row counted from the bottom, column from the left.
struct MaskBits {
    bool and_bit, xor_bit;
};
// The XOR mask starts at byte 32 with 4 bytes to a row, and the AND mask follows 32 rows later.
// The leftmost pel is the highest bit of its byte. For row 28, column 1, the AND bit is in byte 32
// + 60 * 4 = 272, shifted down by 6.
MaskBits pel(std::span<const uint8_t> b, int row, int column)
{
    auto bit = [&](int mask_row) { return (b[32 + mask_row * 4 + column / 8] >> (7 - column % 8)) & 1; };
    return {bit(32 + row) != 0, bit(row) != 0};
}

TEST(Pointer, MasksHoldTheEmblem)
{
    auto b = lx::find_resource(RT_POINTER, ID_RESOURCES);
    // pel indexes without a range check, so the size has to be right before any mask is read.
    ASSERT_EQ(b.size(), 288u);
    // Corners transparent, the frame's outer edge black, the mat white (rows from the bottom).
    struct Case {
        int row, column;
        bool and_bit, xor_bit;
    };
    // The two flags are the AND bit, then the XOR bit: 1, 0 is transparent, 0, 0 black and 0, 1
    // white.
    const Case cases[] = {{0, 0, 1, 0},  {31, 31, 1, 0}, {0, 31, 1, 0}, {31, 0, 1, 0},
                          {28, 1, 0, 0}, {3, 30, 0, 0},  {26, 3, 0, 1}, {5, 3, 0, 1}};
    for (const auto& c : cases) {
        MaskBits m = pel(b, c.row, c.column);
        EXPECT_EQ(m.and_bit, c.and_bit) << c.row << "," << c.column;
        EXPECT_EQ(m.xor_bit, c.xor_bit) << c.row << "," << c.column;
    }
}

// One item of the flattened menu; level is 0 for the menu bar and grows by one with each submenu.
// The text stays empty for an item without MIS_TEXT.
struct MenuEntry {
    int level;
    USHORT style, attribute, id;
    std::string text;
};

// Reads a menu template into a flat pre-order list; fails the test on a malformed one.
void read_menu(std::span<const uint8_t> b, int level, std::vector<MenuEntry>& out)
{
    ASSERT_GE(b.size(), 10u);
    // The stored size must equal the span exactly; for a submenu the caller cuts the span from
    // that same size field.
    ASSERT_EQ(le16(b, 0), b.size()) << "cb at level " << level;
    EXPECT_EQ(le16(b, 2), 0) << "version";
    EXPECT_EQ(le16(b, 4), 850) << "code page";
    ASSERT_EQ(le16(b, 6), 10) << "offItems";
    size_t pos = 10;
    for (USHORT i = 0; i < le16(b, 8); ++i) {
        ASSERT_LE(pos + 6, b.size());
        MenuEntry e{level, le16(b, pos), le16(b, pos + 2), le16(b, pos + 4), ""};
        pos += 6;
        if (e.style & MIS_TEXT) {
            while (pos < b.size() && b[pos] != 0) e.text += static_cast<char>(b[pos++]);
            // The loop stops at a zero or at the end of the data; reaching the end means that the
            // text has no terminator.
            ASSERT_LT(pos, b.size());
            ++pos;
        }
        out.push_back(e);
        if (e.style & MIS_SUBMENU) {
            ASSERT_LE(pos + 2, b.size());
            // A submenu begins with its own size, so these two bytes are read here without
            // stepping over them.
            size_t cb = le16(b, pos);
            ASSERT_LE(pos + cb, b.size());
            // A failed ASSERT ends only the call it is in. After a fault in a submenu the outer
            // level still goes on behind it, with the test already marked as failed.
            read_menu(b.subspan(pos, cb), level + 1, out);
            pos += cb;
        }
    }
    EXPECT_EQ(pos, b.size()) << "bytes after the items at level " << level;
}

TEST(Menu, FileWithOpenSeparatorAbout)
{
    std::vector<MenuEntry> items;
    read_menu(lx::find_resource(RT_MENU, ID_RESOURCES), 0, items);
    const MenuEntry expected[] = {
        {0, MIS_TEXT | MIS_SUBMENU, 0, IDM_FILE, "~File"},
        {1, MIS_TEXT, 0, IDM_OPEN, "~Open..."},
        {1, MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, ""},
        {1, MIS_TEXT, 0, IDM_ABOUT, "A~bout Lantorix..."},
    };
    // Must hold before the loop, which uses the index of items on expected as well.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].level, expected[i].level) << i;
        EXPECT_EQ(items[i].style, expected[i].style) << i;
        EXPECT_EQ(items[i].attribute, expected[i].attribute) << i;
        EXPECT_EQ(items[i].id, expected[i].id) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
    }
}

// The expected values of one dialog item. Rows stand in template order, and the first is the
// frame.
struct ItemRow {
    PCSZ cls;
    const char* text;  // nullptr: the reference to icon 1
    USHORT id;
    SHORT x, y, cx, cy;
    ULONG style;
};

// Compares a dialog with its rows, first as raw header words and then through
// read_dialog_template. It fits only dialogs of one level, where each item after the frame is the
// frame's direct child.
void expect_dialog(USHORT id, USHORT cb_template, std::span<const ItemRow> rows)
{
    auto b = lx::find_resource(RT_DIALOG, id);
    ASSERT_EQ(b.size(), cb_template);
    // Seven words make the 14-byte header: the first is the total size, the third the code page,
    // and the fourth, 14, the offset of the first item.
    const USHORT header[] = {cb_template, 0, 850, 14, 1, 0xFFFF, 0};
    for (size_t i = 0; i < std::size(header); ++i)
        EXPECT_EQ(le16(b, i * 2), header[i]) << "header word " << i;

    auto t = lx::win::read_dialog_template(b);
    ASSERT_TRUE(t.has_value());
    ASSERT_EQ(t->items.size(), rows.size());
    EXPECT_EQ(t->items[0].children, rows.size() - 1);
    EXPECT_EQ(t->items[0].frame_flags, std::optional<ULONG>(FCF_DLGBORDER));
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& item = t->items[i];
        const auto& row = rows[i];
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(item.predefined_class, row.cls);
        EXPECT_EQ(item.parent, i == 0 ? -1 : 0);
        if (row.text) {
            EXPECT_EQ(item.text, row.text);
            EXPECT_FALSE(item.text_resource);
        } else {
            // A row without text checks the reference alone, not what item.text holds beside it.
            EXPECT_EQ(item.text_resource, std::optional<USHORT>(ID_RESOURCES));
        }
        EXPECT_EQ(item.id, row.id);
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.cx);
        EXPECT_EQ(item.cy, row.cy);
        EXPECT_EQ(item.style, row.style);
        if (i > 0) {
            EXPECT_FALSE(item.frame_flags);
        }
    }
}

TEST(Dialog, AboutTemplate)
{
    const ItemRow rows[] = {
        {WC_FRAME, "", 0, 32, 32, 200, 88, 0x14000080},
        {WC_STATIC, "Lantorix", 0xFFFF, 10, 72, 180, 8, 0x80010101},
        {WC_STATIC, nullptr, 0xFFFF, 8, 64, 0, 0, 0x80000003},
        {WC_STATIC, " Bitmap Viewer   ", 0xFFFF, 10, 56, 180, 8, 0x80010101},
        {WC_STATIC, "Version 1.0", 0xFFFF, 10, 48, 180, 8, 0x80010101},
        {WC_STATIC, "Views OS/2 1.x bitmaps: 1, 4, 8, 24 bits", 0xFFFF, 10, 40, 180, 8, 0x80010101},
        {WC_STATIC, "Free software; no warranty at all.", 0xFFFF, 10, 32, 180, 8, 0x80010101},
        {WC_BUTTON, "OK", DID_OK, 80, 8, 40, 16, 0x80030400},
    };
    // 381 is 14 for the header, 8 * 30 = 240 for the items, 123 for the texts with their zeros,
    // the icon reference included, and 4 for the frame flags.
    expect_dialog(IDD_ABOUT, 381, rows);
    auto b = lx::find_resource(RT_DIALOG, IDD_ABOUT);
    // Checked again because a failed ASSERT in expect_dialog returns only from that function, and
    // the reads below rely on the size.
    ASSERT_EQ(b.size(), 381u);
    // The icon reference: 0xFF and the id, three bytes, then the zero.
    size_t icon_text = le16(b, 14 + 2 * 30 + 10);
    EXPECT_EQ(le16(b, 14 + 2 * 30 + 8), 3);
    ASSERT_LE(icon_text + 4, b.size());
    EXPECT_EQ(b[icon_text], 0xFF);
    EXPECT_EQ(le16(b, icon_text + 1), 1);
    EXPECT_EQ(b[icon_text + 3], 0);
}

TEST(Dialog, OpenTemplate)
{
    const ItemRow rows[] = {
        {WC_FRAME, "", 0, 8, 8, 240, 170, 0x14000080},
        {WC_STATIC, "Open File", 0xFFFF, 8, 154, 224, 8, 0x80010101},
        {WC_STATIC, "Use mouse to choose file, or type filename.", 0xFFFF, 8, 138, 224, 8, 0x80010001},
        {WC_STATIC, "Current Directory:", 0xFFFF, 8, 126, 80, 8, 0x80010001},
        {WC_STATIC, "", IDC_CURDIR, 88, 126, 144, 8, 0x80010001},
        {WC_STATIC, "Filename:", 0xFFFF, 8, 110, 48, 8, 0x80010001},
        {WC_ENTRYFIELD, "", IDC_FILENAME, 56, 110, 176, 8, 0x8002000C},
        {WC_STATIC, "Directories", 0xFFFF, 16, 96, 92, 8, 0x80010101},
        {WC_STATIC, "Files", 0xFFFF, 134, 96, 92, 8, 0x80010101},
        {WC_LISTBOX, "", IDC_DIRLIST, 16, 32, 92, 64, 0x80020000},
        {WC_LISTBOX, "", IDC_FILELIST, 134, 32, 92, 64, 0x80020000},
        {WC_BUTTON, "Open", DID_OK, 32, 8, 64, 16, 0x80030400},
        {WC_BUTTON, "Esc=Cancel", DID_CANCEL, 144, 8, 64, 16, 0x80030000},
    };
    // 530 is 14 for the header, 13 * 30 = 390 for the items, 122 for the texts with their zeros
    // and 4 for the frame flags. An empty text still takes one byte.
    expect_dialog(IDD_OPEN, 530, rows);
}

}  // namespace
