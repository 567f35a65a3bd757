// The looks of the dialog controls: push buttons, entry fields, list boxes and their scroll bar.
#include <algorithm>

#include "platform/win/style.h"

namespace lx::win::style {
namespace {

constexpr uint32_t kTrack = 0xf3f3f3;  // between face and window: the scroll bar's page areas
constexpr uint32_t kThumb = 0xcdcdcd;
constexpr uint32_t kThumbPressed = 0xb4b4b4;

// A filled triangle pointing up or down, centred in r.
void arrow_glyph(const Canvas& c, const RECTL& r, bool up, uint32_t colour)
{
    LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
    LONG half = std::max<LONG>(2, std::min(w, h) / 3);  // rows of the triangle
    LONG cx = r.xLeft + w / 2;
    LONG y0 = r.yBottom + (h - half) / 2;
    for (LONG i = 0; i < half; ++i) {
        LONG span = up ? half - 1 - i : i;  // half-width of this row
        LONG y = y0 + i;
        fill(c, RECTL{cx - span - 1, y, cx + span, y + 1}, colour);
    }
}

// The common sunken box of entry fields and list boxes: a white well with a plain edge that takes
// the selection colour while the control has the focus.
void well(const Canvas& c, const RECTL& r, bool focused)
{
    fill(c, rect_inset(r, whole_scale()), colour::window);
    frame(c, r, focused ? colour::highlight : colour::shadow);
}

}  // namespace

void push_button(const Canvas& c, const RECTL& r, std::string_view cp850, bool pressed, bool is_default,
                 bool focused)
{
    if (rect_empty(r)) return;
    LONG line = whole_scale();
    int outline = is_default ? 2 : 1;
    RECTL face = rect_inset(r, outline * line);
    fill(c, face, colour::face);
    frame(c, r, colour::dark, outline);
    if (pressed) {
        frame(c, face, colour::shadow);
    } else {
        bevel(c, face, true);
    }
    RECTL label = rect_inset(face, 2 * line);
    if (pressed) label = rect_offset(label, line, -line);
    text(c, label, cp850, colour::text, Align::centre, true);
    if (focused) focus_mark(c, rect_inset(face, 3 * line));
}

void entry_frame(const Canvas& c, const RECTL& r, bool focused)
{
    well(c, r, focused);
}

void list_frame(const Canvas& c, const RECTL& r, bool focused)
{
    well(c, r, focused);
}

void list_row(const Canvas& c, const RECTL& r, std::string_view cp850, bool selected, bool focused)
{
    fill(c, r, selected ? colour::highlight : colour::window);
    RECTL label{r.xLeft + scaled(4), r.yBottom, r.xRight - scaled(2), r.yTop};
    text(c, label, cp850, selected ? colour::highlight_text : colour::text, Align::left);
    if (focused) focus_mark(c, r, selected ? colour::highlight_text : colour::text);
}

void scroll_arrow(const Canvas& c, const RECTL& r, bool up, bool pressed)
{
    if (rect_empty(r)) return;
    fill(c, r, pressed ? kThumbPressed : colour::face);
    frame(c, r, colour::shadow);
    LONG line = whole_scale();
    arrow_glyph(c, pressed ? rect_offset(r, line, -line) : r, up, colour::dark);
}

void scroll_track(const Canvas& c, const RECTL& r)
{
    fill(c, r, kTrack);
    fill(c, RECTL{r.xLeft, r.yBottom, r.xLeft + whole_scale(), r.yTop}, colour::face);
}

void scroll_thumb(const Canvas& c, const RECTL& r)
{
    if (rect_empty(r)) return;
    fill(c, rect_inset(r, whole_scale()), kThumb);
    frame(c, r, colour::shadow);
}

}  // namespace lx::win::style
