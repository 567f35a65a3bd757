// Builds dialog templates in the binary form the resources compiler writes, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os2.h"

namespace lx::test {

struct TemplateItem {
    USHORT class_index;  // 1 frame, 3 button, 5 static, 6 entry field, 7 list box
    std::string text;    // code page 850; "\xff" + two id bytes for a resource reference
    USHORT id;
    SHORT x, y, cx, cy;
    ULONG style;
    USHORT children = 0;
};

struct TemplateLayout {
    size_t items_offset = 14;
    std::vector<size_t> text_offsets;  // per item
    size_t control_data_offset = 0;
};

// The frame first, then its children in order; the frame gets FCF flags as control data.
inline std::vector<uint8_t> build_template(const std::vector<TemplateItem>& items, ULONG frame_flags,
                                           USHORT focus_item = 0xffff, TemplateLayout* layout = nullptr)
{
    std::vector<uint8_t> b;
    auto u16 = [&](size_t at, uint32_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    size_t data = 14 + 30 * items.size();
    b.resize(data);
    std::vector<size_t> text_offsets;
    for (const auto& item : items) {
        text_offsets.push_back(b.size());
        b.insert(b.end(), item.text.begin(), item.text.end());
        b.push_back(0);
    }
    size_t ctl = b.size();
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(frame_flags >> (8 * i)));

    u16(0, static_cast<uint32_t>(b.size()));
    u16(2, 0);
    u16(4, 850);
    u16(6, 14);
    u16(8, 1);
    u16(10, focus_item);
    u16(12, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        size_t at = 14 + 30 * i;
        u16(at, 0);
        u16(at + 2, item.children);
        u16(at + 4, 0);
        u16(at + 6, item.class_index);
        u16(at + 8, static_cast<uint32_t>(item.text.size()));
        u16(at + 10, static_cast<uint32_t>(text_offsets[i]));
        u16(at + 12, item.style & 0xffff);
        u16(at + 14, item.style >> 16);
        u16(at + 16, static_cast<USHORT>(item.x));
        u16(at + 18, static_cast<USHORT>(item.y));
        u16(at + 20, static_cast<USHORT>(item.cx));
        u16(at + 22, static_cast<USHORT>(item.cy));
        u16(at + 24, item.id);
        u16(at + 26, 0);
        u16(at + 28, i == 0 ? static_cast<uint32_t>(ctl) : 0);
    }
    if (layout) *layout = TemplateLayout{14, text_offsets, ctl};
    return b;
}

inline void put_u16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Offsets of the fields of item i.
inline size_t item_field(size_t i, size_t field_offset)
{
    return 14 + 30 * i + field_offset;
}

// A dialog with the kinds of items of the Open-file dialog, the frame's children counted.
inline std::vector<TemplateItem> open_like_items()
{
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

}  // namespace lx::test
