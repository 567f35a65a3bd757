/*
 * Turns the bytes of a menu template into a tree of items, and derives an item's shown text and
 * mnemonic from its `~` marks. parse_menu_template starts parse_level at depth 0, which calls
 * itself for each submenu. A failure at any level fails the whole template, so a caller never gets
 * part of a menu.
 */
#include "platform/win/menu_template.h"

#include "platform/little_endian.h"

namespace lx::win {
namespace {

constexpr size_t kHeader = 10;
constexpr size_t kItemFixed = 6;
// The top level is depth 0, so nine levels are accepted.
constexpr int kMaxDepth = 8;

std::optional<std::vector<MenuItem>> parse_level(std::span<const uint8_t> bytes, int depth)
{
    if (depth > kMaxDepth || bytes.size() < kHeader) return std::nullopt;
    size_t cb = le16(bytes, 0);
    if (cb < kHeader || cb > bytes.size()) return std::nullopt;
    if (le16(bytes, 2) != 0 || le16(bytes, 4) != 850) return std::nullopt;
    size_t at = le16(bytes, 6);
    size_t count = le16(bytes, 8);
    // Cutting the span to the level's own size keeps its items from reading into what follows it.
    bytes = bytes.first(cb);
    if (at < kHeader || at > cb) return std::nullopt;
    std::vector<MenuItem> items;
    for (size_t i = 0; i < count; ++i) {
        if (at + kItemFixed > cb) return std::nullopt;
        MenuItem item;
        item.style = le16(bytes, at);
        item.attribute = le16(bytes, at + 2);
        item.id = le16(bytes, at + 4);
        at += kItemFixed;
        if (item.style & MIS_TEXT) {
            size_t end = at;
            while (end < cb && bytes[end] != 0) ++end;
            if (end >= cb) return std::nullopt;
            item.text.assign(reinterpret_cast<const char*>(bytes.data() + at), end - at);
            at = end + 1;
        }
        if (item.style & MIS_SUBMENU) {
            if (at + kHeader > cb) return std::nullopt;
            size_t sub_cb = le16(bytes, at);
            // The submenu's size is compared with what is left of this level; the position then
            // moves on by that size, whatever its items used.
            if (sub_cb > cb - at) return std::nullopt;
            auto sub = parse_level(bytes.subspan(at, sub_cb), depth + 1);
            if (!sub) return std::nullopt;
            item.submenu = std::move(*sub);
            at += sub_cb;
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::string MenuItem::label() const
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A `~` at the very end marks nothing and is kept: "~Open" gives "Open", "A~" stays "A~".
        if (text[i] == '~' && i + 1 < text.size()) continue;
        out.push_back(text[i]);
    }
    return out;
}

char MenuItem::mnemonic() const
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~') continue;
        char c = text[i + 1];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // The first `~` with a character after it decides: "~-a~b" gives 0, not `b`.
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : 0;
    }
    return 0;
}

std::optional<std::vector<MenuItem>> parse_menu_template(std::span<const uint8_t> bytes)
{
    return parse_level(bytes, 0);
}

}  // namespace lx::win
