// The module's resource table: menu, pointer and dialog templates in their binary forms, found by
// type and id. A generated source adds the program's resources from a static initialiser; tests add
// their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/os2.h"

namespace lx {

struct ResourceEntry {
    USHORT type;  // RT_POINTER, RT_MENU, RT_DIALOG
    USHORT id;
    const uint8_t* data;
    size_t size;
};

// Adds entries; one with the type and id of an existing entry replaces it. Returns true.
bool add_resources(std::span<const ResourceEntry> entries);
// The bytes of a resource, empty when there is none.
std::span<const uint8_t> find_resource(USHORT type, USHORT id);

}  // namespace lx
