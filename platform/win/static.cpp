#include "platform/win/static.h"

#include <charconv>
#include <memory>
#include <string>

#include "platform/host/font.h"
#include "platform/resources.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace lx::win {

namespace {

// Per-window state of a static control.
struct StaticData : WindowData {
    std::optional<PointerMasks> icon;  // SS_ICON: the picture its text names
};

constexpr ULONG kKindMask = 0x000f;
constexpr int kMaxPointerSide = 256;

uint32_t read_u32(std::span<const uint8_t> b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t read_u16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// "#12" names resource 12.
std::optional<USHORT> resource_id_of(std::string_view text)
{
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 0xffff) return std::nullopt;
    return static_cast<USHORT>(value);
}

void create_static(HWND hwnd, const CREATESTRUCT* create)
{
    auto data = std::make_unique<StaticData>();
    if (create && (create->flStyle & kKindMask) == SS_ICON && create->pszText) {
        if (auto id = resource_id_of(create->pszText))
            data->icon = decode_pointer(find_resource(RT_POINTER, *id));
        if (data->icon && create->cx == 0 && create->cy == 0)
            WinSetWindowPos(hwnd, 0, 0, 0, static_cast<SHORT>(data->icon->cx),
                            static_cast<SHORT>(data->icon->cy), SWP_SIZE);
    }
    set_window_data(hwnd, std::move(data));
}

void draw_icon(const style::Canvas& c, const RECTL& r, const PointerMasks& icon)
{
    // Centred in the control, pel by pel from the two masks.
    LONG x0 = r.xLeft + (r.xRight - r.xLeft - icon.cx) / 2;
    LONG y0 = r.yBottom + (r.yTop - r.yBottom - icon.cy) / 2;
    for (int y = 0; y < icon.cy; ++y) {
        LONG py = y0 + y;
        if (py < c.clip.yBottom || py >= c.clip.yTop || py < 0 || py >= c.surface.cy) continue;
        uint32_t* row = c.surface.row(py);
        for (int x = 0; x < icon.cx; ++x) {
            LONG px = x0 + x;
            if (px < c.clip.xLeft || px >= c.clip.xRight || px < 0 || px >= c.surface.cx) continue;
            size_t i = static_cast<size_t>(y) * icon.cx + x;
            bool and_bit = icon.and_bits[i], xor_bit = icon.xor_bits[i];
            if (!and_bit)
                row[px] = xor_bit ? 0xffffff : 0x000000;
            else if (xor_bit)
                row[px] ^= 0xffffff;
        }
    }
}

void paint_static(HWND hwnd)
{
    ULONG style_bits = window_style(hwnd);
    auto* data = data_of<StaticData>(hwnd);
    std::string text = window_text(hwnd);
    paint_control(hwnd, [&](const style::Canvas& c, const RECTL& r) {
        style::fill(c, r, style::colour::face);
        switch (style_bits & kKindMask) {
            case SS_TEXT: {
                auto align = (style_bits & DT_CENTER)  ? style::Align::centre
                             : (style_bits & DT_RIGHT) ? style::Align::right
                                                       : style::Align::left;
                style::text(c, r, text, style::colour::text, align);
                break;
            }
            case SS_GROUPBOX: {
                int line = host::Font::system().metrics().height / 2;
                style::frame(c, RECTL{r.xLeft, r.yBottom, r.xRight, r.yTop - line}, style::colour::shadow);
                RECTL label{r.xLeft + 6, r.yTop - 2 * line, r.xRight - 6, r.yTop};
                style::text(c, label, text, style::colour::text, style::Align::left);
                break;
            }
            case SS_ICON:
                if (data && data->icon) draw_icon(c, r, *data->icon);
                break;
            default:
                break;
        }
    });
}

}  // namespace

std::optional<PointerMasks> decode_pointer(std::span<const uint8_t> b)
{
    constexpr size_t kFileHeader = 14, kInfoHeader = 12;
    if (b.size() < kFileHeader + kInfoHeader) return std::nullopt;
    bool known_type = (b[0] == 'I' && b[1] == 'C') || (b[0] == 'P' && b[1] == 'T');
    size_t off_bits = read_u32(b, 10);
    if (!known_type || read_u32(b, 14) != 12) return std::nullopt;
    int cx = read_u16(b, 18), cy2 = read_u16(b, 20);
    if (read_u16(b, 22) != 1 || read_u16(b, 24) != 1) return std::nullopt;
    if (cx == 0 || cx > kMaxPointerSide || cy2 == 0 || cy2 % 2 || cy2 > 2 * kMaxPointerSide)
        return std::nullopt;
    int cy = cy2 / 2;
    size_t stride = static_cast<size_t>((cx + 31) / 32) * 4;
    if (off_bits > b.size() || stride * cy2 > b.size() - off_bits) return std::nullopt;

    PointerMasks m{cx, cy, std::vector<uint8_t>(static_cast<size_t>(cx) * cy),
                   std::vector<uint8_t>(static_cast<size_t>(cx) * cy)};
    auto bit = [&](size_t row, int x) { return (b[off_bits + row * stride + x / 8] >> (7 - x % 8)) & 1; };
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            m.xor_bits[static_cast<size_t>(y) * cx + x] = static_cast<uint8_t>(bit(y, x));
            m.and_bits[static_cast<size_t>(y) * cx + x] = static_cast<uint8_t>(bit(y + cy, x));
        }
    }
    return m;
}

MRESULT static_window_proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_CREATE:
            create_static(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
            return 0;
        case WM_PAINT:
            paint_static(hwnd);
            return 0;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
        case WM_BUTTON1UP:
            return MRFROMSHORT(TRUE);  // statics never take the focus
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace lx::win
