/*
 * Decodes a pointer file of two one-bit masks into pels and draws them on a surface at a
 * whole-number scale. decode_pointer joins each pel's two mask bits into a colour, transparency or
 * an entry in `inverts`, which draw then applies. The file and the surface count rows from the
 * bottom but the decoded picture from the top, so both steps flip them.
 */
#include "platform/win/pointer_image.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace lx::win {
namespace {

constexpr size_t kBitsOffset = 32;
constexpr size_t kRowBytes = 4;

bool mask_bit(std::span<const uint8_t> b, int row, int x)
{
    // The leftmost pel is the highest bit: x = 10 is byte 1, shifted by 5.
    uint8_t byte = b[kBitsOffset + static_cast<size_t>(row) * kRowBytes + static_cast<size_t>(x / 8)];
    return (byte >> (7 - x % 8)) & 1;
}

}  // namespace

std::optional<PointerImage> decode_pointer(std::span<const uint8_t> b)
{
    // 32 bytes before the masks and 64 rows of 4 make 288, so this check keeps every mask_bit read
    // within the span.
    if (b.size() < PointerImage::kFileSize) return std::nullopt;
    if (b[0] != 'I' || b[1] != 'C' || le32(b, 2) != PointerImage::kFileSize || le32(b, 10) != kBitsOffset)
        return std::nullopt;
    if (le32(b, 14) != 12 || le16(b, 18) != 32 || le16(b, 20) != 64 || le16(b, 22) != 1 || le16(b, 24) != 1)
        return std::nullopt;
    PointerImage img;
    img.x_hotspot = static_cast<SHORT>(le16(b, 6));
    img.y_hotspot = static_cast<SHORT>(le16(b, 8));
    constexpr int n = PointerImage::kSize;
    // Rows count from the bottom: the XOR mask is rows 0-31, the AND mask rows 32-63.
    for (int row = 0; row < n; ++row) {
        for (int x = 0; x < n; ++x) {
            bool and_bit = mask_bit(b, row + n, x);
            bool xor_bit = mask_bit(b, row, x);
            size_t at = static_cast<size_t>(n - 1 - row) * n + static_cast<size_t>(x);
            // An AND bit of 0 gives opaque white or black by the XOR bit. With AND 1 and XOR 0 the
            // pel keeps its initial 0, transparent.
            if (!and_bit)
                img.argb[at] = xor_bit ? 0xffffffffu : 0xff000000u;
            else if (xor_bit) {
                img.argb[at] = 0x80000000u;
                img.inverts[at] = 1;
            }
        }
    }
    return img;
}

void PointerImage::draw(const Surface& s, const RECTL& clip, LONG x, LONG y, LONG factor) const
{
    factor = std::max<LONG>(factor, 1);
    LONG size = kSize * factor;
    RECTL box = s.clip(rect_intersect(clip, RECTL{x, y, x + size, y + size}));
    if (!s.top || rect_empty(box)) return;
    for (LONG py = box.yBottom; py < box.yTop; ++py) {
        uint32_t* row = s.row(py);
        // With factor 2, the surface row 3 above `y` falls in row 1 from the bottom, which is
        // picture row 30.
        size_t src_row = static_cast<size_t>(kSize - 1 - (py - y) / factor) * kSize;
        for (LONG px = box.xLeft; px < box.xRight; ++px) {
            size_t at = src_row + static_cast<size_t>((px - x) / factor);
            if (inverts[at])
                row[px] ^= 0x00ffffffu;
            else if (argb[at] >> 24)
                row[px] = argb[at] & 0x00ffffffu;
        }
    }
}

}  // namespace lx::win
