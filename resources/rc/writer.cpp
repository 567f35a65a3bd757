/*
 * Lays out parsed resources as the bytes of OS/2 menu and dialog templates and pointer files, and
 * turns pictures into RGBA pels. Numbers go through Bytes, low byte first. A menu is written in
 * one pass, each level's size being filled in once the level is done, while a dialog is flattened
 * and its offsets computed before a byte is written. checked_size stops a template that outgrows
 * its 16-bit sizes and offsets.
 */
#include "resources/rc/writer.h"

#include <stdexcept>

namespace lxrc {
namespace {

constexpr uint16_t kCodePage = 850;
constexpr uint16_t kMisText = 0x0001;
constexpr uint16_t kMisSubmenu = 0x0010;
// The fixed parts as dialog_template writes them: 7 words of 2 bytes for the header; for an item
// 13 words and a 4-byte style, 26 + 4 = 30. A field added there must be counted here, or the
// offsets go wrong.
constexpr size_t kDialogHeaderSize = 14;
constexpr size_t kDialogItemSize = 30;

class Bytes {
public:
    void u8(uint8_t v) { b_.push_back(v); }
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void text(const std::string& s)
    {
        b_.insert(b_.end(), s.begin(), s.end());
        u8(0);
    }
    void put_u16(size_t at, uint16_t v)
    {
        b_[at] = static_cast<uint8_t>(v);
        b_[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    size_t size() const { return b_.size(); }
    std::vector<uint8_t>& bytes() { return b_; }

private:
    std::vector<uint8_t> b_;
};

uint16_t checked_size(size_t size)
{
    if (size > 0xFFFF) throw std::length_error("a template is limited to 65535 bytes");
    return static_cast<uint16_t>(size);
}

// A submenu follows its item as a complete level, so its bytes count in the outer size too. A
// level with one item and the text Hi takes 10 bytes of header, 6 of fields and 3 of text: its
// size is 19.
void write_menu_level(Bytes& out, const std::vector<MenuItem>& items)
{
    size_t start = out.size();
    out.u16(0);  // cb, filled in below
    out.u16(0);  // version
    out.u16(kCodePage);
    out.u16(10);  // offItems
    out.u16(checked_size(items.size()));
    for (const auto& item : items) {
        out.u16(item.style);
        out.u16(item.attribute);
        out.u16(item.id);
        if (item.style & kMisText) out.text(item.text);
        if (item.style & kMisSubmenu) write_menu_level(out, item.submenu);
    }
    out.put_u16(start, checked_size(out.size() - start));
}

// Pre-order, as the template lists its items.
void flatten(const DialogItem& item, std::vector<const DialogItem*>& out)
{
    out.push_back(&item);
    for (const auto& child : item.children) flatten(child, out);
}

}  // namespace

std::vector<uint8_t> menu_template(const Menu& menu)
{
    Bytes out;
    write_menu_level(out, menu.items);
    return std::move(out.bytes());
}

std::vector<uint8_t> pointer_file(const Pointer& pointer)
{
    Bytes out;
    out.u8('I');
    out.u8('C');
    // The headers take 14 and 12 bytes and the colours 6, which makes 32, where the pels start;
    // two masks of 32 rows by 4 bytes add 256.
    out.u32(288);  // cbSize
    out.u16(static_cast<uint16_t>(pointer.x_hotspot));
    out.u16(static_cast<uint16_t>(pointer.y_hotspot));
    out.u32(32);  // offBits
    out.u32(12);  // cbFix
    out.u16(32);  // cx
    out.u16(64);  // cy: the two masks
    out.u16(1);   // cPlanes
    out.u16(1);   // cBitCount
    for (uint8_t c : {0, 0, 0, 255, 255, 255}) out.u8(c);
    // XOR mask in rows 0-31, AND mask in rows 32-63; both bottom row first, leftmost pel in bit 7.
    for (int mask = 0; mask < 2; ++mask) {
        for (int r = 31; r >= 0; --r) {
            for (int byte = 0; byte < 4; ++byte) {
                uint8_t bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    // As XOR and AND bits, black is 0 and 0, white 1 and 0, transparent 0 and 1,
                    // inverted 1 and 1.
                    Pel p = pointer.rows[r][byte * 8 + bit];
                    bool on = mask == 0 ? (p == Pel::white || p == Pel::inverted)
                                        : (p == Pel::transparent || p == Pel::inverted);
                    if (on) bits |= static_cast<uint8_t>(0x80 >> bit);
                }
                out.u8(bits);
            }
        }
    }
    return std::move(out.bytes());
}

std::vector<uint8_t> dialog_template(const Dialog& dialog)
{
    std::vector<const DialogItem*> items;
    flatten(dialog.frame, items);

    // Layout after the items: every text in item order, the names of named classes, control data.
    size_t offset = kDialogHeaderSize + items.size() * kDialogItemSize;
    // With a frame and one control the texts start at 14 + 2 * 30 = 74. A first text Hi takes 3
    // bytes, so the next is at 77; a reference takes 4, an empty text 1. The loops at the end must
    // write in this same order and with these sizes.
    std::vector<size_t> text_at, class_at, data_at;
    for (const DialogItem* item : items) {
        text_at.push_back(offset);
        offset += (item->text_resource ? 3 : item->text.size()) + 1;
    }
    for (const DialogItem* item : items) {
        class_at.push_back(offset);
        if (!item->class_name.empty()) offset += item->class_name.size() + 1;
    }
    for (const DialogItem* item : items) {
        // 0 stands for no control data; it cannot be a real offset, as the header lies there.
        data_at.push_back(item->frame_flags ? offset : 0);
        if (item->frame_flags) offset += 4;
    }

    Bytes out;
    out.u16(checked_size(offset));
    out.u16(0);  // type
    out.u16(kCodePage);
    out.u16(kDialogHeaderSize);  // offadlgti
    out.u16(1);                  // fsTemplateStatus
    out.u16(0xFFFF);             // iItemFocus: none
    out.u16(0);                  // coffPresParams
    for (size_t i = 0; i < items.size(); ++i) {
        const DialogItem& item = *items[i];
        out.u16(0);  // fsItemStatus
        // Direct children only; together with the pre-order this is enough to rebuild the tree.
        out.u16(checked_size(item.children.size()));
        if (item.class_name.empty()) {
            out.u16(0);
            out.u16(item.class_index);
        } else {
            out.u16(checked_size(item.class_name.size()));
            out.u16(checked_size(class_at[i]));
        }
        out.u16(checked_size(item.text_resource ? 3 : item.text.size()));
        out.u16(checked_size(text_at[i]));
        out.u32(item.style);
        out.u16(static_cast<uint16_t>(item.x));
        out.u16(static_cast<uint16_t>(item.y));
        out.u16(static_cast<uint16_t>(item.cx));
        out.u16(static_cast<uint16_t>(item.cy));
        out.u16(item.id);
        out.u16(0);  // offPresParams
        out.u16(checked_size(data_at[i]));
    }
    for (const DialogItem* item : items) {
        if (item->text_resource) {
            out.u8(0xFF);
            out.u16(*item->text_resource);
            out.u8(0);
        } else {
            out.text(item->text);
        }
    }
    for (const DialogItem* item : items)
        if (!item->class_name.empty()) out.text(item->class_name);
    for (const DialogItem* item : items)
        if (item->frame_flags) out.u32(*item->frame_flags);
    return std::move(out.bytes());
}

Picture picture_of(const Pointer& pointer)
{
    Picture picture{pointer.id, {}};
    for (const auto& row : pointer.rows) picture.rows.emplace_back(row.begin(), row.end());
    return picture;
}

// Each pel becomes a square of factor by factor: 32 rows at factor 2 give 64 by 64 pels. Inverted
// pels come out opaque black, as RGBA cannot invert what lies beneath.
std::vector<uint8_t> picture_rgba(const Picture& picture, int factor)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(picture.rows.size() * picture.rows.size() * static_cast<size_t>(factor * factor) * 4);
    for (const auto& row : picture.rows) {
        for (int copy = 0; copy < factor; ++copy) {
            for (Pel p : row) {
                uint8_t level = p == Pel::white ? 255 : 0;
                uint8_t alpha = p == Pel::transparent ? 0 : 255;
                for (int i = 0; i < factor; ++i)
                    for (uint8_t c : {level, level, level, alpha}) rgba.push_back(c);
            }
        }
    }
    return rgba;
}

}  // namespace lxrc
