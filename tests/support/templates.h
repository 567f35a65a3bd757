// Resources built for tests in the binary forms the resources compiler writes: dialog templates
// (and the test dialog, with the kinds of items of the Open-file dialog), menu templates, and a
// pointer file.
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
std::vector<uint8_t> build_template(const std::vector<TemplateItem>& items, ULONG frame_flags,
                                    USHORT focus_item = 0xffff, TemplateLayout* layout = nullptr);
// Offsets of the fields of item i.
size_t item_field(size_t i, size_t field_offset);

// A dialog with the kinds of items of the Open-file dialog, the frame's children counted; as a
// resource (add_test_dialog(), once is enough), kOpenLikeDialog, with these ids.
inline constexpr USHORT kOpenLikeDialog = 100;
inline constexpr USHORT kCurDir = 10, kFileName = 11, kDirList = 12, kFileList = 13;
std::vector<TemplateItem> open_like_items();
void add_test_dialog();

// Menu template bytes (version 0, code page 850).
struct MenuSpec {
    USHORT style;
    USHORT attribute;
    USHORT id;
    std::string text;
    std::vector<MenuSpec> submenu;
};
std::vector<uint8_t> menu_template(const std::vector<MenuSpec>& items);
// The frame's menu: File with Open..., a separator, About; with these ids.
inline constexpr USHORT kMenuFile = 1, kMenuOpen = 10, kMenuAbout = 11;
std::vector<uint8_t> file_menu_template();
// A 288-byte pointer file whose picture is a white square (rows 8-23, columns 8-23) on black,
// with a transparent left half of the top row.
std::vector<uint8_t> pointer_file();

}  // namespace lx::test
