// The system font, DejaVu Sans (the file Debian installs, else the face fontconfig finds for the
// family), drawing code page 850 text.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/surface.h"

namespace lx::host {

struct FontMetrics {
    int height;          // line height in pels
    int ascent;          // baseline above the bottom of a line: descent = height - ascent
    int avg_char_width;  // for dialog units: x unit = avg_char_width / 4, y unit = height / 8
};

class Font {
public:
    // The font every window and control uses; loaded on first use.
    static const Font& system();
    FontMetrics metrics() const;
    int text_width(std::string_view cp850) const;
    // Draws text with its baseline at (x, baseline) in PM coordinates of `s`, clipped to `clip`.
    void draw(const Surface& s, const RECTL& clip, int x, int baseline, std::string_view cp850,
              uint32_t colour) const;
};

}  // namespace lx::host
