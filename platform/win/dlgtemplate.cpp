/*
 * Reads a binary dialog template into a list of items that hold their own copies of class name,
 * text and control data. The number of items is not stored: it follows from the children counts,
 * so the item table is walked first, and its end then sets the limits for the data that items
 * point at. After that each item's class, text and control data are checked and copied. One bad
 * item rejects the whole template, so a caller never gets part of a dialog.
 */
#include "platform/win/dlgtemplate.h"

#include "platform/little_endian.h"

namespace lx::win {

namespace {

constexpr size_t kHeaderSize = 14;
// Six 16-bit fields, a 32-bit style, four 16-bit coordinates and three more 16-bit fields: 12 + 4
// + 8 + 6 bytes.
constexpr size_t kItemSize = 30;
constexpr uint8_t kResourceMark = 0xff;

// Little-endian reads at byte offsets. It does not own the bytes, which must outlive it, and
// bytes() needs a range that the caller has already checked.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t size() const { return bytes_.size(); }
    uint16_t u16(size_t at) const { return le16(bytes_, at); }
    uint32_t u32(size_t at) const { return le32(bytes_, at); }
    int16_t s16(size_t at) const { return static_cast<int16_t>(u16(at)); }
    std::span<const uint8_t> bytes(size_t at, size_t n) const { return bytes_.subspan(at, n); }

private:
    std::span<const uint8_t> bytes_;
};

// The fields stand in the order of the binary item, and read_raw_item fills them by position, so
// the two must change together.
struct RawItem {
    USHORT status, children, cch_class, off_class, cch_text, off_text;
    ULONG style;
    SHORT x, y, cx, cy;
    USHORT id, off_pres, off_ctl;
};

// Needs kItemSize bytes from `at`; read_items makes sure of that before each call.
RawItem read_raw_item(const Reader& r, size_t at)
{
    return RawItem{r.u16(at),      r.u16(at + 2),  r.u16(at + 4),  r.u16(at + 6),  r.u16(at + 8),
                   r.u16(at + 10), r.u32(at + 12), r.s16(at + 16), r.s16(at + 18), r.s16(at + 20),
                   r.s16(at + 22), r.u16(at + 24), r.u16(at + 26), r.u16(at + 28)};
}

// Data an item points at must lie inside the template and outside its header and item table.
struct Bounds {
    size_t table_end;
    size_t size;
    // off <= size is tested before the subtraction, which could otherwise wrap round. With
    // table_end 74 and size 100, 2 bytes at 98 fit and 3 do not.
    bool holds(size_t off, size_t n) const { return off >= table_end && off <= size && n <= size - off; }
};

bool read_class(const Reader& r, const RawItem& raw, const Bounds& b, DialogItem& item)
{
    // With a length of 0 the offset field holds a class index instead, so it is not checked as an
    // offset.
    if (raw.cch_class == 0) {
        item.predefined_class = predefined_class_of_index(raw.off_class);
        return item.predefined_class != nullptr;
    }
    // The terminator is not counted in the length but must lie inside the template too, hence the
    // + 1.
    if (!b.holds(raw.off_class, raw.cch_class + 1u)) return false;
    auto name = r.bytes(raw.off_class, raw.cch_class + 1u);
    if (name.back() != 0) return false;
    item.class_name.assign(name.begin(), name.end() - 1);
    // window_class() hands the name out as a C string, which an embedded zero would cut short.
    return item.class_name.find('\0') == std::string::npos;
}

bool read_text(const Reader& r, const RawItem& raw, const Bounds& b, DialogItem& item)
{
    if (raw.cch_text == 0) return true;
    if (!b.holds(raw.off_text, raw.cch_text + 1u)) return false;
    auto text = r.bytes(raw.off_text, raw.cch_text + 1u);
    if (text.back() != 0) return false;
    // The bytes FF 0A 01 name resource 0x010A, that is 266; the low byte comes first.
    if (raw.cch_text == 3 && text[0] == kResourceMark) {
        item.text_resource = static_cast<USHORT>(text[1] | text[2] << 8);
        return true;
    }
    item.text.assign(text.begin(), text.end() - 1);
    return true;
}

bool read_control_data(const Reader& r, const RawItem& raw, const Bounds& b, DialogItem& item)
{
    // Presentation data is checked for room for 2 bytes but not kept.
    if (raw.off_pres != 0 && !b.holds(raw.off_pres, 2)) return false;
    if (raw.off_ctl == 0) return true;
    if (!b.holds(raw.off_ctl, 1)) return false;
    // An item gives no length for its control data, so everything up to the template's end is
    // taken, which may include data of later items.
    auto data = r.bytes(raw.off_ctl, b.size - raw.off_ctl);
    item.control_data.assign(data.begin(), data.end());
    // Depends on read_class having set the class already. A frame with control data needs 4 bytes
    // of it for its flags.
    if (item.predefined_class == WC_FRAME) {
        if (data.size() < 4) return false;
        item.frame_flags = r.u32(raw.off_ctl);
    }
    return true;
}

// Reads the item table: the frame, then in pre-order as many items as the children counts name.
bool read_items(const Reader& r, size_t offset, size_t size, std::vector<RawItem>& raws,
                std::vector<int>& parents)
{
    struct Open {
        int index;
        size_t remaining;
    };
    // The parents whose children are not all read yet, innermost last.
    std::vector<Open> open;
    size_t pending = 1;  // items still owed by the counts read so far
    while (pending > 0) {
        size_t at = offset + raws.size() * kItemSize;
        // Checked before each read, so children counts that promise too much end at the template's
        // edge.
        if (at > size || kItemSize > size - at) return false;
        while (!open.empty() && open.back().remaining == 0) open.pop_back();
        // Children counts 2, 1, 0, 0 give the parents -1, 0, 1, 0: after item 2, item 1 has none
        // left to come and is dropped from the stack, so item 3 belongs to the frame again.
        int parent = open.empty() ? -1 : open.back().index;
        if (!open.empty()) --open.back().remaining;
        raws.push_back(read_raw_item(r, at));
        parents.push_back(parent);
        --pending;
        pending += raws.back().children;
        if (raws.back().children > 0)
            open.push_back({static_cast<int>(raws.size() - 1), raws.back().children});
    }
    return true;
}

}  // namespace

PCSZ predefined_class_of_index(USHORT index)
{
    switch (index) {
        case 1:
            return WC_FRAME;
        case 3:
            return WC_BUTTON;
        case 5:
            return WC_STATIC;
        case 6:
            return WC_ENTRYFIELD;
        case 7:
            return WC_LISTBOX;
        default:
            return nullptr;
    }
}

std::optional<DialogTemplate> read_dialog_template(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize) return std::nullopt;
    Reader whole(bytes);
    size_t size = whole.u16(0);
    if (size < kHeaderSize || size > bytes.size()) return std::nullopt;
    // From here on the template's own size is the limit; bytes after it are ignored.
    Reader r(bytes.first(size));

    DialogTemplate t;
    t.type = r.u16(2);
    t.codepage = r.u16(4);
    size_t offset = r.u16(6);
    t.status = r.u16(8);
    USHORT focus = r.u16(10);
    // An item table that starts inside the header is refused.
    if (offset < kHeaderSize) return std::nullopt;

    std::vector<RawItem> raws;
    std::vector<int> parents;
    if (!read_items(r, offset, size, raws, parents)) return std::nullopt;

    // Two items after a 14-byte header end at 74, so their data must start at 74 or later.
    Bounds b{offset + raws.size() * kItemSize, size};
    for (size_t i = 0; i < raws.size(); ++i) {
        const RawItem& raw = raws[i];
        DialogItem item;
        item.status = raw.status;
        item.parent = parents[i];
        item.children = raw.children;
        item.style = raw.style;
        item.x = raw.x;
        item.y = raw.y;
        item.cx = raw.cx;
        item.cy = raw.cy;
        item.id = raw.id;
        // The class comes first because reading the control data depends on it.
        if (!read_class(r, raw, b, item) || !read_text(r, raw, b, item) ||
            !read_control_data(r, raw, b, item))
            return std::nullopt;
        t.items.push_back(std::move(item));
    }
    // A focus index of 0, the frame, or one past the last item is dropped without rejecting the
    // template; the dialog then picks its first tab stop.
    if (focus != 0xffff && focus > 0 && focus < t.items.size()) t.focus_item = focus;
    return t;
}

}  // namespace lx::win
