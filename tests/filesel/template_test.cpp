// The Open-file dialog template's bytes, header and items as the dialog is laid out.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "common/lantorix.h"
#include "platform/little_endian.h"
#include "platform/resources.h"

namespace {

struct TemplateItem {
    USHORT class_index;  // WC_FRAME 1, WC_BUTTON 3, WC_STATIC 5, WC_ENTRYFIELD 6, WC_LISTBOX 7
    const char* text;
    USHORT id;
    // Dialog units from the lower left corner, as Presentation Manager counts: the heading at y
    // 154 is at the top and the buttons at y 8 are at the bottom.
    SHORT x, y, cx, cy;
    ULONG style;
};

// The order is part of the test: a row's index gives the offset of its item, and the frame has to
// be first because it alone has children and creation flags.
const TemplateItem kOpenItems[] = {
    {1, "", 0, 8, 8, 240, 170, 0x14000080},
    {5, "Open File", 0xffff, 8, 154, 224, 8, 0x80010101},
    {5, "Use mouse to choose file, or type filename.", 0xffff, 8, 138, 224, 8, 0x80010001},
    {5, "Current Directory:", 0xffff, 8, 126, 80, 8, 0x80010001},
    {5, "", IDC_CURDIR, 88, 126, 144, 8, 0x80010001},
    {5, "Filename:", 0xffff, 8, 110, 48, 8, 0x80010001},
    {6, "", IDC_FILENAME, 56, 110, 176, 8, 0x8002000C},
    {5, "Directories", 0xffff, 16, 96, 92, 8, 0x80010101},
    {5, "Files", 0xffff, 134, 96, 92, 8, 0x80010101},
    {7, "", IDC_DIRLIST, 16, 32, 92, 64, 0x80020000},
    {7, "", IDC_FILELIST, 134, 32, 92, 64, 0x80020000},
    {3, "Open", DID_OK, 32, 8, 64, 16, 0x80030400},
    {3, "Esc=Cancel", DID_CANCEL, 144, 8, 64, 16, 0x80030000},
};

class OpenTemplate : public testing::Test {
protected:
    std::span<const uint8_t> bytes = lx::find_resource(RT_DIALOG, IDD_OPEN);
    // A field past the end reads as no 16-bit value can.
    uint32_t u16(size_t at) const { return at + 2 <= bytes.size() ? lx::le16(bytes, at) : 0xdead0000u; }
    // The marker would fit in 32 bits, but it equals none of the styles or flags expected here, so
    // a short template still fails the comparison.
    uint32_t u32(size_t at) const { return at + 4 <= bytes.size() ? lx::le32(bytes, at) : 0xdead0000u; }
    std::string text(size_t at, size_t length) const
    {
        // The extra byte is the terminating zero, which is checked too and is not part of the
        // length.
        if (at + length + 1 > bytes.size()) return "<outside>";
        return std::string(bytes.begin() + at, bytes.begin() + at + length) +
               (bytes[at + length] ? "<unended>" : "");
    }
};

TEST_F(OpenTemplate, Header)
{
    // The header takes 14 bytes and 13 items of 30 take 390, which leaves 126 for the texts and
    // the frame's creation flags.
    ASSERT_EQ(bytes.size(), 530u);
    EXPECT_EQ(u16(0), 530u);      // cbTemplate
    EXPECT_EQ(u16(2), 0u);        // type
    EXPECT_EQ(u16(4), 850u);      // code page
    EXPECT_EQ(u16(6), 14u);       // offadlgti
    EXPECT_EQ(u16(8), 1u);        // fsTemplateStatus
    EXPECT_EQ(u16(10), 0xffffu);  // iItemFocus: none
    EXPECT_EQ(u16(12), 0u);       // coffPresParams
}

TEST_F(OpenTemplate, FrameAndTwelveChildrenInCreationOrder)
{
    ASSERT_EQ(bytes.size(), 530u);
    for (size_t i = 0; i < std::size(kOpenItems); i++) {
        const TemplateItem& want = kOpenItems[i];
        SCOPED_TRACE(want.text);
        // Items follow the header without gaps; item 4, the current-directory text, starts at 14 +
        // 120 = 134.
        size_t at = 14 + 30 * i;
        EXPECT_EQ(u16(at + 2), i == 0 ? 12u : 0u);  // cChildren
        EXPECT_EQ(u16(at + 4), 0u);                 // cchClassName: a predefined class
        EXPECT_EQ(u16(at + 6), want.class_index);
        // The item holds the length and then the offset of its text, counted from the start of the
        // template.
        EXPECT_EQ(text(u16(at + 10), u16(at + 8)), want.text);
        EXPECT_EQ(u32(at + 12), want.style);
        EXPECT_EQ(SHORT(u16(at + 16)), want.x);
        EXPECT_EQ(SHORT(u16(at + 18)), want.y);
        EXPECT_EQ(SHORT(u16(at + 20)), want.cx);
        EXPECT_EQ(SHORT(u16(at + 22)), want.cy);
        EXPECT_EQ(u16(at + 24), want.id);
        EXPECT_EQ(u16(at + 26), 0u);  // no presentation parameters
        // For the frame this field is the offset of its flags, hence the second read; for a child,
        // 0 means no control data.
        if (i == 0)
            EXPECT_EQ(u32(u16(at + 28)), ULONG{FCF_DLGBORDER});  // frame creation flags
        else
            EXPECT_EQ(u16(at + 28), 0u);
    }
}

}  // namespace
