// WC_STATIC: a line of text (SS_TEXT, left, centred or right aligned), a group box (SS_GROUPBOX) or
// the icon of a pointer resource (SS_ICON, text "#id"), sized to the icon when created without a size
// and then kept at the top of the room that its dialog units give it.
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/font.h"
#include "platform/resources.h"
#include "platform/win/a11y_provider.h"
#include "platform/win/controls.h"
#include "platform/win/desktop.h"
#include "platform/win/paint.h"
#include "platform/win/pointer_image.h"
#include "platform/win/window_data.h"
#include "platform/win/window_info.h"

namespace lx::win {

namespace {

// Per-window state of a static control.
struct StaticData : WindowData {
    std::optional<PointerImage> icon;  // SS_ICON: the picture its text names
};

constexpr ULONG kKindMask = 0x000f;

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
        // Dialog units give the icon the room it fills at 1x, grown by the scale itself; the icon,
        // magnified by the scale's whole part, keeps that room's top-left corner, so that its top
        // lines up with what the template puts beside it at every scale.
        auto size = static_cast<SHORT>(PointerImage::kSize * style::whole_scale());
        auto room = static_cast<SHORT>(style::scaled(PointerImage::kSize));
        if (data->icon && create->cx == 0 && create->cy == 0)
            WinSetWindowPos(hwnd, 0, create->x, static_cast<SHORT>(create->y + room - size), size, size,
                            SWP_MOVE | SWP_SIZE);
    }
    set_window_data(hwnd, std::move(data));
}

// The one line a text static shows: at the top of its box unless DT_VCENTER or DT_BOTTOM says
// otherwise; a box lower than a line shows what fits of it.
RECTL text_line(const RECTL& r, ULONG style_bits)
{
    LONG line = host::Font::system().metrics().height;
    if (r.yTop - r.yBottom <= line || (style_bits & DT_VCENTER)) return r;
    if (style_bits & DT_BOTTOM) return RECTL{r.xLeft, r.yBottom, r.xRight, r.yBottom + line};
    return RECTL{r.xLeft, r.yTop - line, r.xRight, r.yTop};
}

void paint_static(HWND hwnd)
{
    ULONG style_bits = window_style(hwnd);
    auto* data = data_of<StaticData>(hwnd);
    std::string text = window_text(hwnd);
    paint_window(hwnd, [&](const style::Canvas& c, const RECTL& r) {
        style::fill(c, r, style::colour::face);
        switch (style_bits & kKindMask) {
            case SS_TEXT: {
                auto align = (style_bits & DT_CENTER)  ? style::Align::centre
                             : (style_bits & DT_RIGHT) ? style::Align::right
                                                       : style::Align::left;
                style::text(c, text_line(r, style_bits), text, style::colour::text, align);
                break;
            }
            case SS_GROUPBOX: {
                int line = host::Font::system().metrics().height / 2;
                style::frame(c, RECTL{r.xLeft, r.yBottom, r.xRight, r.yTop - line}, style::colour::shadow);
                RECTL label{r.xLeft + style::scaled(6), r.yTop - 2 * line, r.xRight - style::scaled(6),
                            r.yTop};
                style::text(c, label, text, style::colour::text, style::Align::left);
                break;
            }
            case SS_ICON:
                // Centred in the control, drawn with both masks over the dialog's face.
                if (data && data->icon) {
                    LONG factor = style::whole_scale(), size = PointerImage::kSize * factor;
                    data->icon->draw(c.surface, c.clip, r.xLeft + (r.xRight - r.xLeft - size) / 2,
                                     r.yBottom + (r.yTop - r.yBottom - size) / 2, factor);
                }
                break;
            default:
                break;
        }
    });
}

// A line of text is a label (of the control it stands before or above, or of the value after it),
// a group box a panel, and an icon an icon: named by its text where that is words rather than the
// resource it shows ("#1"), else by the task list's title, for which it stands. A value line is
// labelled by its caption and describes the entry field and the lists beside it.
class StaticAccessible : public Accessible {
public:
    void describe(HWND hwnd, a11y::Description& d) const override
    {
        switch (window_style(hwnd) & kKindMask) {
            case SS_TEXT:
                d.role = a11y::Role::label;
                d.interfaces |= a11y::Interface::text;
                d.label_for = labelled_control(hwnd);
                if (std::optional<HWND> caption = caption_of(hwnd)) {
                    d.labelled_by = a11y::Node{*caption};
                    described(hwnd, d);
                }
                break;
            case SS_ICON:
                d.role = a11y::Role::icon;
                d.interfaces |= a11y::Interface::image;
                // The core named it by its text; a resource id is no name.
                if (resource_id_of(window_text(hwnd))) d.name = task_list_title();
                d.image = d.extents;
                if (auto* data = data_of<StaticData>(hwnd); data && data->icon) {
                    LONG size = PointerImage::kSize * style::whole_scale();
                    d.image = a11y::Rect{d.extents.x + (d.extents.cx - size) / 2,
                                         d.extents.y + (d.extents.cy - size) / 2, size, size};
                }
                break;
            default:
                d.role = a11y::Role::panel;
                break;
        }
    }

    bool text(HWND hwnd, a11y::TextState* out) const override
    {
        out->text = window_text(hwnd);
        return true;
    }

private:
    static std::optional<a11y::Node> labelled_control(HWND hwnd)
    {
        HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
        for (size_t i = 0, n = child_count(parent); i < n; ++i) {
            HWND c = child_at(parent, i);
            if (takes_label(c) ? label_of(c) == hwnd : caption_of(c) == hwnd) return a11y::Node{c};
        }
        return std::nullopt;
    }

    // What a value line describes (describe_by_values): the controls beside it that take a label.
    static void described(HWND hwnd, a11y::Description& d)
    {
        HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
        for (size_t i = 0, n = child_count(parent); i < n; ++i) {
            if (HWND c = child_at(parent, i); takes_label(c)) d.description_for.push_back(a11y::Node{c});
        }
    }
};

}  // namespace

bool is_text_line(HWND hwnd)
{
    return is_class(hwnd, WC_STATIC) && (window_style(hwnd) & kKindMask) == SS_TEXT &&
           !window_text(hwnd).empty();
}

const Accessible& static_accessible()
{
    static const StaticAccessible a;
    return a;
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
