// The binary dialog template (DLGTEMPLATE header and DLGTITEMs, resources/FORMATS.md) read into a
// checked, self-contained description that the dialog manager creates windows from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/os2.h"

namespace lx::win {

struct DialogItem {
    USHORT status = 0;                    // fsItemStatus
    int parent = -1;                      // index of the parent item, -1 for the frame
    USHORT children = 0;                  // direct children, which follow in pre-order
    PCSZ predefined_class = nullptr;      // WC_FRAME, WC_BUTTON, ... or nullptr for a named class
    std::string class_name;               // a registered class's name when predefined_class is null
    std::string text;                     // code page 850, without the terminator
    std::optional<USHORT> text_resource;  // the text was 0xFF and this resource id
    ULONG style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    USHORT id = 0;
    std::vector<uint8_t> control_data;  // bytes from offCtlData to the end of the template; empty if none
    std::optional<ULONG> frame_flags;   // the frame's FCF_* flags from its control data

    PCSZ window_class() const { return predefined_class ? predefined_class : class_name.c_str(); }
};

struct DialogTemplate {
    USHORT type = 0;
    USHORT codepage = 0;
    USHORT status = 0;
    std::optional<size_t> focus_item;  // iItemFocus when it names a control; nullopt for 0xFFFF
    std::vector<DialogItem> items;     // pre-order: items[0] is the frame
};

// The window class of a template class index (cchClassName 0); nullptr for an unknown index.
PCSZ predefined_class_of_index(USHORT index);

// Reads a template; nullopt when any part of it lies outside the bytes or cbTemplate, when the
// children counts do not form one tree whose items fit, or when a class index is unknown.
std::optional<DialogTemplate> read_dialog_template(std::span<const uint8_t> bytes);

}  // namespace lx::win
