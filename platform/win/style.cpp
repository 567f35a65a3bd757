/*
 * Paints frame edges, menus and text into a surface whose y grows upwards: yBottom is a
 * rectangle's first row, yTop the row past its last. All but the glyphs ends in fill(), which cuts
 * to the clip and the surface, so callers may pass rectangles that hang over an edge. Composed
 * looks stack these primitives, later calls covering earlier ones, and nothing is kept between
 * calls.
 */
#include "platform/win/style.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/host/display_scale.h"
#include "platform/host/font.h"

namespace lx::win::style {
namespace {

// The part of r that may be written: inside the clip and the surface.
RECTL writable(const Canvas& c, const RECTL& r)
{
    return c.surface.clip(rect_intersect(r, c.clip));
}

// One pel thick: the rings of frame() and bevel().
void hline(const Canvas& c, LONG x0, LONG x1, LONG y, uint32_t colour)
{
    fill(c, RECTL{x0, y, x1, y + 1}, colour);
}
void vline(const Canvas& c, LONG x, LONG y0, LONG y1, uint32_t colour)
{
    fill(c, RECTL{x, y0, x + 1, y1}, colour);
}
// One line thick, upwards from y.
void rule(const Canvas& c, LONG x0, LONG x1, LONG y, uint32_t colour)
{
    fill(c, RECTL{x0, y, x1, y + whole_scale()}, colour);
}

constexpr LONG kMenuTextIndent = 10;

}  // namespace

LONG scaled(LONG pels_at_1x)
{
    return static_cast<LONG>(std::lround(pels_at_1x * host::display_scale()));
}

LONG whole_scale()
{
    // The cast drops the fraction, so 1.5 gives 1; a scale below 1 would give 0 and no line at all
    // without the lower bound.
    return std::max<LONG>(1, static_cast<LONG>(host::display_scale()));
}

void fill(const Canvas& c, const RECTL& r, uint32_t colour)
{
    RECTL w = writable(c, r);
    if (rect_empty(w) || !c.surface.top) return;
    for (LONG y = w.yBottom; y < w.yTop; ++y)
        std::fill(c.surface.row(y) + w.xLeft, c.surface.row(y) + w.xRight, colour);
}

void frame(const Canvas& c, const RECTL& r, uint32_t colour, int thickness)
{
    // Each pass draws a ring one pel further in: thickness 2 at scale 2 makes four, fewer if the
    // inset rectangle becomes empty first.
    for (LONG i = 0; i < thickness * whole_scale(); ++i) {
        RECTL e = rect_inset(r, i);
        if (rect_empty(e)) return;
        hline(c, e.xLeft, e.xRight, e.yTop - 1, colour);
        hline(c, e.xLeft, e.xRight, e.yBottom, colour);
        vline(c, e.xLeft, e.yBottom, e.yTop, colour);
        vline(c, e.xRight - 1, e.yBottom, e.yTop, colour);
    }
}

void bevel(const Canvas& c, const RECTL& r, bool raised, int thickness)
{
    uint32_t lit = raised ? colour::light : colour::shadow;
    uint32_t shaded = raised ? colour::shadow : colour::light;
    for (LONG i = 0; i < thickness * whole_scale(); ++i) {
        RECTL e = rect_inset(r, i);
        if (rect_empty(e)) return;
        hline(c, e.xLeft, e.xRight, e.yTop - 1, lit);
        vline(c, e.xLeft, e.yBottom, e.yTop, lit);
        // The shaded edges leave out the bottom-left and top-right corner pels, which belong to
        // the lit edges drawn before.
        hline(c, e.xLeft + 1, e.xRight, e.yBottom, shaded);
        vline(c, e.xRight - 1, e.yBottom, e.yTop - 1, shaded);
    }
}

void focus_mark(const Canvas& c, const RECTL& r, uint32_t colour)
{
    if (rect_empty(r)) return;
    LONG dot = whole_scale();
    // The step is a dot and an equal gap: at scale 1, a width of 6 gets dots at 0, 2 and 4.
    for (LONG x = r.xLeft; x < r.xRight; x += 2 * dot) {
        fill(c, RECTL{x, r.yTop - dot, x + dot, r.yTop}, colour);
        fill(c, RECTL{x, r.yBottom, x + dot, r.yBottom + dot}, colour);
    }
    for (LONG y = r.yBottom; y < r.yTop; y += 2 * dot) {
        fill(c, RECTL{r.xLeft, y, r.xLeft + dot, y + dot}, colour);
        fill(c, RECTL{r.xRight - dot, y, r.xRight, y + dot}, colour);
    }
}

void text(const Canvas& c, const RECTL& r, std::string_view cp850, uint32_t colour, Align align,
          bool mnemonics)
{
    const host::Font& font = host::Font::system();
    std::string shown;
    size_t underline = std::string::npos;  // index in `shown` of the mnemonic letter
    for (size_t i = 0; i < cp850.size(); ++i) {
        // The first tilde marks the letter after it and later ones are dropped: "~Open" shows Open
        // with index 0 underlined. A tilde at the very end has no letter to mark and is shown.
        if (mnemonics && cp850[i] == '~' && i + 1 < cp850.size()) {
            if (underline == std::string::npos) underline = shown.size();
            continue;
        }
        shown.push_back(cp850[i]);
    }
    host::FontMetrics m = font.metrics();
    int width = font.text_width(shown);
    LONG x = r.xLeft;
    if (align == Align::centre) x = r.xLeft + (r.xRight - r.xLeft - width) / 2;
    if (align == Align::right) x = r.xRight - width;
    LONG descent = m.height - m.ascent;
    // Centres the full font height, then goes up by the descent: in a row 20 pels high, a font 16
    // high with ascent 12 has its baseline 2 + 4 = 6 above yBottom.
    LONG baseline = r.yBottom + (r.yTop - r.yBottom - m.height) / 2 + descent;
    RECTL clip = rect_intersect(r, c.clip);
    if (rect_empty(clip)) return;
    font.draw(c.surface, clip, x, baseline, shown, colour);
    if (underline != std::string::npos) {
        LONG ux = x + font.text_width(std::string_view(shown).substr(0, underline));
        LONG uw = font.text_width(std::string_view(shown).substr(underline, 1));
        // The narrowed clip keeps the underline inside r, as it does the glyphs.
        rule(Canvas{c.surface, clip}, ux, ux + uw, baseline - 2 * whole_scale(), colour);
    }
}

void dialog_border(const Canvas& c, const RECTL& r)
{
    LONG line = whole_scale();
    frame(c, r, colour::dark);
    bevel(c, rect_inset(r, line), true);
    frame(c, rect_inset(r, 2 * line), colour::face);
}

void action_bar(const Canvas& c, const RECTL& r)
{
    fill(c, r, colour::face);
    rule(c, r.xLeft, r.xRight, r.yBottom, colour::shadow);
}

void menu_item(const Canvas& c, const RECTL& r, std::string_view cp850, bool selected, bool disabled)
{
    fill(c, r, selected ? colour::highlight : colour::face);
    uint32_t ink = disabled ? colour::disabled_text : selected ? colour::highlight_text : colour::text;
    RECTL t{r.xLeft + scaled(kMenuTextIndent), r.yBottom, r.xRight - scaled(kMenuTextIndent), r.yTop};
    text(c, t, cp850, ink, Align::left, true);
}

void menu_separator(const Canvas& c, const RECTL& r)
{
    fill(c, r, colour::face);
    // rule() grows upwards from its y, so the light line below meets the shadow line without a
    // gap: in a row 9 high at scale 1, they take rows 3 and 4.
    LONG y = r.yBottom + (r.yTop - r.yBottom) / 2, margin = scaled(4);
    rule(c, r.xLeft + margin, r.xRight - margin, y, colour::shadow);
    rule(c, r.xLeft + margin, r.xRight - margin, y - whole_scale(), colour::light);
}

void popup_border(const Canvas& c, const RECTL& r)
{
    LONG line = whole_scale();
    fill(c, rect_inset(r, 2 * line), colour::face);
    frame(c, r, colour::dark);
    bevel(c, rect_inset(r, line), true);
}

}  // namespace lx::win::style
