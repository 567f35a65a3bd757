// The style painter: every look the platform draws (frame parts, action bar, pull-downs, dialog
// border, controls) comes from here, so that all of them share one palette and one set of shapes.
// Coordinates are PM coordinates of the surface; everything is clipped to `clip`.
#pragma once

#include <string_view>

#include "platform/surface.h"

namespace lx::win::style {

namespace colour {
inline constexpr uint32_t window = 0xffffff;  // client and entry-field background
inline constexpr uint32_t face = 0xe8e8e8;    // dialogs, action bar, buttons
inline constexpr uint32_t text = 0x000000;
inline constexpr uint32_t disabled_text = 0x8a8a8a;
inline constexpr uint32_t highlight = 0x2e5fa8;  // selection background
inline constexpr uint32_t highlight_text = 0xffffff;
inline constexpr uint32_t light = 0xffffff;   // bevel, lit edge
inline constexpr uint32_t shadow = 0x9a9a9a;  // bevel, shaded edge
inline constexpr uint32_t dark = 0x404040;    // outer lines, borders
}  // namespace colour

struct Canvas {
    Surface surface;
    RECTL clip;
};

// Metrics at the display's scale. Distances and sizes are rounded to whole pels; a line (border,
// bevel, rule, focus dot) is drawn whole_scale() pels thick, so that it stays sharp at 1.5x, and
// the icon is magnified by as much.
LONG scaled(LONG pels_at_1x);
LONG whole_scale();  // the scale's whole part, at least 1

// Primitives; a thickness counts lines.
void fill(const Canvas& c, const RECTL& r, uint32_t colour);
void frame(const Canvas& c, const RECTL& r, uint32_t colour, int thickness = 1);
void bevel(const Canvas& c, const RECTL& r, bool raised, int thickness = 1);
void focus_mark(const Canvas& c, const RECTL& r, uint32_t colour = colour::text);  // dotted rectangle
enum class Align { left, centre, right };
// One line of code page 850 text, vertically centred in r, clipped to r; `~` before a letter
// underlines it when mnemonics is true.
void text(const Canvas& c, const RECTL& r, std::string_view cp850, uint32_t colour, Align align,
          bool mnemonics = false);

// Frame parts, action bar and pull-downs
void dialog_border(const Canvas& c, const RECTL& r);  // the FS_DLGBORDER frame edge
void action_bar(const Canvas& c, const RECTL& r);
void menu_item(const Canvas& c, const RECTL& r, std::string_view cp850, bool selected, bool disabled);
void menu_separator(const Canvas& c, const RECTL& r);
void popup_border(const Canvas& c, const RECTL& r);

// Controls
void push_button(const Canvas& c, const RECTL& r, std::string_view cp850, bool pressed, bool is_default,
                 bool focused);
void entry_frame(const Canvas& c, const RECTL& r, bool focused);
void list_frame(const Canvas& c, const RECTL& r, bool focused);
void list_row(const Canvas& c, const RECTL& r, std::string_view cp850, bool selected, bool focused);
void scroll_arrow(const Canvas& c, const RECTL& r, bool up, bool pressed);
void scroll_track(const Canvas& c, const RECTL& r);
void scroll_thumb(const Canvas& c, const RECTL& r);

}  // namespace lx::win::style
