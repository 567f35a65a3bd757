#include "platform/host/font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "platform/host/display_scale.h"

namespace lx::host {
namespace {

constexpr int kPointSize = 13;  // DejaVu Sans 13 px at 1x: a 16-pel line, an 8-pel average character
constexpr const char* kFamily = "DejaVu Sans";
// Where Debian's fonts-dejavu-core, which the package depends on, puts the face. It is opened at
// once: fontconfig reads its whole configuration first (60-odd files, 3-5 ms of the start), and
// on Debian it finds this file for the family. fontconfig looks for the face where that file is
// not there.
constexpr const char* kDebianFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Glyph {
    int advance = 0;
    int width = 0;
    int height = 0;                 // rows of the rendered line, ascent included
    // One byte per pel, from 0 (untouched) to 255 (fully covered). It stays empty for characters
    // that draw nothing.
    std::vector<uint8_t> coverage;  // width * height, top row first
};

// Fontconfig answers with its closest match, so the file may be of another family when the wanted
// one is not installed. An empty path means that no match was found.
std::string find_font_file()
{
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily))) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The file name belongs to the match, so it is copied before the pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

FontHandle open_font(const std::string& file, int size)
{
    FontHandle font;
    if (!file.empty()) font.reset(TTF_OpenFont(file.c_str(), size));
    if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return font;
}

FontMetrics measure(TTF_Font* font)
{
    FontMetrics m{TTF_FontHeight(font), TTF_FontAscent(font), 8};
    int w = 0, h = 0;
    const char* sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The sample has 52 letters, and adding 26 rounds the mean to the nearest pel: a width of 420
    // gives 446 / 52 = 8. If measuring fails, the 8 set above stays.
    if (TTF_SizeUTF8(font, sample, &w, &h) == 0) m.avg_char_width = (w + 26) / 52;
    return m;
}

int scaled(int pels, double scale)
{
    // Halves round away from zero: 13 pels at 1.5 are 19.5 and become 20.
    return static_cast<int>(std::lround(pels * scale));
}

FontMetrics scaled(const FontMetrics& m, double scale)
{
    return FontMetrics{scaled(m.height, scale), scaled(m.ascent, scale), scaled(m.avg_char_width, scale)};
}

class FontCache {
public:
    // Glyphs are rendered at the scaled size, so text stays crisp. The metrics are those of the
    // 1x font times the scale: a scaled size's own line height is rounded on its own, and the
    // dialogs, measured in units of these metrics, would then not grow exactly with the scale.
    FontCache()
    {
        double scale = display_scale();
        metrics_ = scaled(metrics_, scale);
        if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
        owns_ttf_ = true;
        std::string file = kDebianFile;
        font_ = open_font(file, scaled(kPointSize, scale));
        if (!font_) {
            file = find_font_file();
            font_ = open_font(file, scaled(kPointSize, scale));
        }
        if (!font_) return;
        glyph_ascent_ = TTF_FontAscent(font_.get());
        FontHandle base = scale == 1.0 ? nullptr : open_font(file, kPointSize);
        metrics_ = base ? scaled(measure(base.get()), scale) : measure(font_.get());
    }
    ~FontCache()
    {
        font_.reset();
        if (owns_ttf_) TTF_Quit();
    }
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    const FontMetrics& metrics() const { return metrics_; }

    // The reference stays good as long as the cache does, since the glyphs sit in a fixed array.
    const Glyph& glyph(unsigned char ch)
    {
        Glyph& g = glyphs_[ch];
        if (loaded_[ch]) return g;
        // Marked before the work, so a character that fails is not tried again at each use. It
        // keeps whatever was filled in by then: an advance without pels, or nothing at all.
        loaded_[ch] = true;
        // Codes below 0x20 have no advance and no pels.
        if (!font_ || ch < 0x20) return g;
        std::string utf8 = cp850_to_utf8(std::string_view(reinterpret_cast<const char*>(&ch), 1));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_.get(), utf8.c_str(), &w, &h) != 0) return g;
        g.advance = w;
        if (ch == ' ') return g;
        // Rendered in white with smooth edges, so the alpha channel alone holds the shape and any
        // colour can be laid through it later.
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(font_.get(), utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return g;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) return g;
        g.width = argb->w;
        g.height = argb->h;
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        SDL_LockSurface(argb);
        for (int y = 0; y < g.height; ++y) {
            // Rows are found by pitch, which may be more than width * 4 bytes. The top byte of an
            // ARGB8888 pel is its alpha.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                static_cast<ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < g.width; ++x) g.coverage[static_cast<size_t>(y) * g.width + x] = row[x] >> 24;
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return g;
    }

    // The rendered glyphs' baseline lies this far below their top row.
    int glyph_ascent() const { return glyph_ascent_; }

private:
    FontHandle font_;
    bool owns_ttf_ = false;
    FontMetrics metrics_{16, 13, 8};
    int glyph_ascent_ = 13;
    std::array<Glyph, 256> glyphs_{};
    std::array<bool, 256> loaded_{};
};

FontCache& cache()
{
    static FontCache c;
    return c;
}

uint32_t blend(uint32_t under, uint32_t over, unsigned alpha)
{
    auto mix = [&](int shift) {
        unsigned a = (under >> shift) & 0xff, b = (over >> shift) & 0xff;
        // Each channel is a weighted mean, with 127 added to round to nearest: 0 under 255 at
        // alpha 128 gives (32640 + 127) / 255 = 128. Alpha 0 returns the old value and 255 the new
        // one. The top byte comes out as 0.
        return ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

}  // namespace

const Font& Font::system()
{
    static Font f;
    // Opens the font here, so the cost is not left to the first measurement or drawing.
    cache();
    return f;
}

FontMetrics Font::metrics() const
{
    return cache().metrics();
}

int Font::text_width(std::string_view cp850) const
{
    int w = 0;
    for (char c : cp850) w += cache().glyph(static_cast<unsigned char>(c)).advance;
    return w;
}

void Font::draw(const Surface& s, const RECTL& clip, int x, int baseline, std::string_view cp850,
                uint32_t colour) const
{
    FontCache& fc = cache();
    RECTL box = s.clip(clip);
    if (!s.top || rect_empty(box)) return;
    // Rendered glyphs are whole lines: their top row lies `ascent` above the baseline.
    int top_y = baseline + fc.glyph_ascent() - 1;
    // y runs upwards while glyph rows run down. With baseline 10 and ascent 13, row 0 lands on y =
    // 22, row 12 on y = 10, and the rows after it fall below the baseline.
    for (char c : cp850) {
        const Glyph& g = fc.glyph(static_cast<unsigned char>(c));
        // x never moves back, so once it reaches the right edge no later character can show.
        if (x >= box.xRight) break;
        for (int gy = 0; gy < g.height; ++gy) {
            int y = top_y - gy;
            if (y < box.yBottom || y >= box.yTop) continue;
            uint32_t* row = s.row(y);
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(gy) * g.width;
            // Limits the columns to the box: with x = 5, a width of 10 and a box from 8 to 12,
            // columns 3 to 6 are drawn. For a glyph wholly to the left, from is not below to and
            // the loop does not run, but x still advances.
            int from = std::max<int>(0, box.xLeft - x), to = std::min<int>(g.width, box.xRight - x);
            for (int gx = from; gx < to; ++gx) {
                unsigned a = cov[gx];
                if (a == 0) continue;
                uint32_t& p = row[x + gx];
                // Full coverage skips the blend. The mask clears the top byte, as blend does, so
                // both ways store the same form of pel.
                p = a == 255 ? (colour & 0xffffff) : blend(p, colour, a);
            }
        }
        x += g.advance;
    }
}

}  // namespace lx::host
