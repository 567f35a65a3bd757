/*
 * Builds byte images by appending to a vector and patching in what is known only later, such as
 * the total size. A dialog is a header, fixed-size item records, the texts and the control data; a
 * menu is written depth first, with submenus nested whole. Multi-byte fields are little-endian,
 * except the pointer's mask rows, which go out high byte first.
 */
#include "tests/support/templates.h"

#include <span>

#include "platform/resources.h"
#include "tests/support/little_endian.h"

namespace lx::test {

std::vector<uint8_t> build_template(const std::vector<TemplateItem>& items, ULONG frame_flags,
                                    USHORT focus_item, TemplateLayout* layout)
{
    std::vector<uint8_t> b;
    // A 14-byte header and 30 bytes per item come first, zeroed and filled in below. One item with
    // the text Hi gives data = 44, its text at 44, ctl = 47 after the terminating zero, and 51
    // bytes in all.
    size_t data = 14 + 30 * items.size();
    b.resize(data);
    std::vector<size_t> text_offsets;
    for (const auto& item : items) {
        text_offsets.push_back(b.size());
        b.insert(b.end(), item.text.begin(), item.text.end());
        b.push_back(0);
    }
    size_t ctl = b.size();
    append_u32(b, frame_flags);

    // Known only now that the last byte is in place. Sizes and offsets are 16-bit fields, so a
    // template must stay under 65536 bytes; put_u16 drops higher bits.
    put_u16(b, 0, static_cast<uint32_t>(b.size()));
    put_u16(b, 2, 0);
    put_u16(b, 4, 850);
    put_u16(b, 6, 14);
    put_u16(b, 8, 1);
    put_u16(b, 10, focus_item);
    put_u16(b, 12, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        size_t at = 14 + 30 * i;
        put_u16(b, at, 0);
        put_u16(b, at + 2, item.children);
        put_u16(b, at + 4, 0);
        put_u16(b, at + 6, item.class_index);
        put_u16(b, at + 8, static_cast<uint32_t>(item.text.size()));
        put_u16(b, at + 10, static_cast<uint32_t>(text_offsets[i]));
        put_u16(b, at + 12, item.style & 0xffff);
        put_u16(b, at + 14, item.style >> 16);
        put_u16(b, at + 16, static_cast<USHORT>(item.x));
        put_u16(b, at + 18, static_cast<USHORT>(item.y));
        put_u16(b, at + 20, static_cast<USHORT>(item.cx));
        put_u16(b, at + 22, static_cast<USHORT>(item.cy));
        put_u16(b, at + 24, item.id);
        put_u16(b, at + 26, 0);
        put_u16(b, at + 28, i == 0 ? static_cast<uint32_t>(ctl) : 0);
    }
    if (layout) *layout = TemplateLayout{14, text_offsets, ctl};
    return b;
}

size_t item_field(size_t i, size_t field_offset)
{
    // Item 1, field 10 (its text offset) is at 14 + 30 + 10 = 54.
    return 14 + 30 * i + field_offset;
}

std::vector<TemplateItem> open_like_items()
{
    // The 12 that ends the first row counts the rows after it; change it when adding or removing
    // one.
    return {
        {1, "", 0, 8, 8, 240, 170, 0x14000080, 12},
        {5, "Open File", 0xffff, 8, 154, 224, 8, 0x80010101},
        {5, "Use mouse to choose file, or type filename.", 0xffff, 8, 138, 224, 8, 0x80010001},
        {5, "Current Directory:", 0xffff, 8, 126, 80, 8, 0x80010001},
        {5, "", 10, 88, 126, 144, 8, 0x80010001},
        {5, "Filename:", 0xffff, 8, 110, 48, 8, 0x80010001},
        {6, "", 11, 56, 110, 176, 8, 0x8002000C},
        {5, "Directories", 0xffff, 16, 96, 92, 8, 0x80010101},
        {5, "Files", 0xffff, 134, 96, 92, 8, 0x80010101},
        {7, "", 12, 16, 32, 92, 64, 0x80020000},
        {7, "", 13, 134, 32, 92, 64, 0x80020000},
        {3, "Open", 1, 32, 8, 64, 16, 0x80030400},
        {3, "Esc=Cancel", 2, 144, 8, 64, 16, 0x80030000},
    };
}

void add_test_dialog()
{
    // Static because the entry holds a bare pointer into these bytes, which must outlive this
    // call.
    static const std::vector<uint8_t> bytes = build_template(open_like_items(), FCF_DLGBORDER);
    ResourceEntry entry{RT_DIALOG, kOpenLikeDialog, bytes.data(), bytes.size()};
    add_resources(std::span(&entry, 1));
}

std::vector<uint8_t> menu_template(const std::vector<MenuSpec>& items)
{
    std::vector<uint8_t> b;
    append_u16(b, 0);
    append_u16(b, 0);
    append_u16(b, 850);
    append_u16(b, 10);
    append_u16(b, static_cast<USHORT>(items.size()));
    for (const MenuSpec& item : items) {
        append_u16(b, item.style);
        append_u16(b, item.attribute);
        append_u16(b, item.id);
        if (item.style & MIS_TEXT) {
            b.insert(b.end(), item.text.begin(), item.text.end());
            b.push_back(0);
        }
        if (item.style & MIS_SUBMENU) {
            // A submenu is a complete template with its own header, size and item count. In
            // file_menu_template() the inner one is 56 bytes and the outer 10 + 12 + 56 = 78.
            std::vector<uint8_t> sub = menu_template(item.submenu);
            b.insert(b.end(), sub.begin(), sub.end());
        }
    }
    put_u16(b, 0, static_cast<USHORT>(b.size()));
    return b;
}

std::vector<uint8_t> file_menu_template()
{
    return menu_template({{MIS_TEXT | MIS_SUBMENU,
                           0,
                           kMenuFile,
                           "~File",
                           {{MIS_TEXT, 0, kMenuOpen, "~Open...", {}},
                            {MIS_SEPARATOR, MIA_DISABLED, 0, "", {}},
                            {MIS_TEXT, 0, kMenuAbout, "A~bout Lantorix...", {}}}}});
}

std::vector<uint8_t> pointer_file()
{
    std::vector<uint8_t> b;
    b.push_back('I');
    b.push_back('C');
    append_u32(b, 288);
    append_u16(b, 16);
    append_u16(b, 16);
    append_u32(b, 32);
    append_u32(b, 12);
    append_u16(b, 32);
    append_u16(b, 64);
    append_u16(b, 1);
    append_u16(b, 1);
    // These two three-byte colours bring the part before the masks to 32 bytes; two masks of 32
    // rows by 4 bytes make up the 288.
    for (int i = 0; i < 3; ++i) b.push_back(0);
    for (int i = 0; i < 3; ++i) b.push_back(255);
    // XOR mask (rows 0-31, bottom first): white square rows 8-23, columns 8-23.
    for (int row = 0; row < 32; ++row) {
        // The highest bit is the leftmost column, so 0x00ffff00 leaves columns 0-7 and 24-31
        // clear.
        uint32_t bits = row >= 8 && row < 24 ? 0x00ffff00u : 0;
        for (int k = 3; k >= 0; --k) b.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    }
    // AND mask: opaque except the left half of the top row.
    for (int row = 0; row < 32; ++row) {
        // Row 31 is stored last and is the top one; the upper 16 bits are columns 0-15.
        uint32_t bits = row == 31 ? 0xffff0000u : 0;
        for (int k = 3; k >= 0; --k) b.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    }
    return b;
}

}  // namespace lx::test
