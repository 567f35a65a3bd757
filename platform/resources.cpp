/*
 * Maps type and id to a view of the caller's bytes; nothing is copied, so the data must outlive
 * the table.
 */
#include "platform/resources.h"

#include <map>
#include <utility>

namespace lx {
namespace {
std::map<std::pair<USHORT, USHORT>, std::span<const uint8_t>>& table()
{
    // Built on first use, so static initialisers elsewhere can add entries in any order.
    static std::map<std::pair<USHORT, USHORT>, std::span<const uint8_t>> t;
    return t;
}
}  // namespace

bool add_resources(std::span<const ResourceEntry> entries)
{
    for (const auto& e : entries) table()[{e.type, e.id}] = std::span<const uint8_t>(e.data, e.size);
    return true;
}

std::span<const uint8_t> find_resource(USHORT type, USHORT id)
{
    auto it = table().find({type, id});
    return it == table().end() ? std::span<const uint8_t>{} : it->second;
}

}  // namespace lx
