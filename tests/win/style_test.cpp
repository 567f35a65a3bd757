// The style painter keeps to its clip and its surface, whatever rectangle it is given.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win/style.h"

namespace lx::win::style {
namespace {

// Paints into plain memory with the style functions and then inspects the pels. Each Shape pairs a
// label with a call to one painter, and StyleClip runs the same body over the whole list, so
// another painter is covered by adding an entry. StyleText instead draws one word into two equal
// buffers, with and without its mnemonic, and compares them pel by pel.
struct Shape {
    const char* name;
    std::function<void(const Canvas&, const RECTL&)> draw;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Shape& c, std::ostream* os)
{
    *os << c.name;
}

class StyleClip : public ::testing::TestWithParam<Shape> {};

TEST_P(StyleClip, DrawsOnlyInsideTheClip)
{
    constexpr uint32_t kUntouched = 0x00abcdef;
    std::vector<uint32_t> pels(60 * 40, kUntouched);
    lx::Surface s{pels.data(), 60, 40, 60};
    RECTL clip{10, 5, 50, 30};
    // Rectangles inside, across the clip, and far outside the surface.
    for (RECTL r : {RECTL{12, 8, 48, 28}, RECTL{-20, -10, 30, 20}, RECTL{40, 25, 200, 300},
                    RECTL{-5000, -5000, 5000, 5000}}) {
        // The buffer is not reset between rectangles, so the scan below sees the sum of all four
        // calls: a stray pel from one of them is enough to fail.
        GetParam().draw(Canvas{s, clip}, r);
    }
    int changed_inside = 0;
    for (LONG y = 0; y < s.cy; ++y) {
        for (LONG x = 0; x < s.cx; ++x) {
            bool inside = x >= clip.xLeft && x < clip.xRight && y >= clip.yBottom && y < clip.yTop;
            uint32_t p = s.row(y)[x];
            if (!inside)
                ASSERT_EQ(p, kUntouched) << GetParam().name << " at " << x << "," << y;
            else
                changed_inside += p != kUntouched;
        }
    }
    EXPECT_GT(changed_inside, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StyleClip,
    ::testing::Values(
        Shape{"fill", [](const Canvas& c, const RECTL& r) { fill(c, r, 0x112233); }},
        Shape{"frame", [](const Canvas& c, const RECTL& r) { frame(c, r, 0x112233, 3); }},
        Shape{"bevel", [](const Canvas& c, const RECTL& r) { bevel(c, r, true, 2); }},
        Shape{"focus_mark", [](const Canvas& c, const RECTL& r) { focus_mark(c, r); }},
        Shape{"text",
              [](const Canvas& c, const RECTL& r) { text(c, r, "~Open \x82t\xe9", 0, Align::centre, true); }},
        Shape{"dialog_border", [](const Canvas& c, const RECTL& r) { dialog_border(c, r); }},
        Shape{"action_bar", [](const Canvas& c, const RECTL& r) { action_bar(c, r); }},
        Shape{"menu_item", [](const Canvas& c, const RECTL& r) { menu_item(c, r, "A~bout", true, false); }},
        Shape{"menu_separator", [](const Canvas& c, const RECTL& r) { menu_separator(c, r); }},
        Shape{"popup_border", [](const Canvas& c, const RECTL& r) { popup_border(c, r); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StyleText, UnderlinesTheMnemonicAndDrawsNoTilde)
{
    std::vector<uint32_t> with(100 * 20, 0xffffff), without(100 * 20, 0xffffff);
    lx::Surface a{with.data(), 100, 20, 100}, b{without.data(), 100, 20, 100};
    RECTL r{0, 0, 100, 20};
    text(Canvas{a, r}, r, "~File", 0, Align::left, true);
    text(Canvas{b, r}, r, "File", 0, Align::left, false);
    int extra = 0, missing = 0;
    for (size_t i = 0; i < with.size(); ++i) {
        // The text colour is 0 on white. A pel that is black only with the mnemonic counts as
        // extra; one that is black only without it counts as missing, which would happen if a
        // tilde pushed the letters aside.
        extra += with[i] != without[i] && with[i] == 0;
        missing += with[i] != without[i] && with[i] != 0;
    }
    EXPECT_GT(extra, 3);  // the underline under F
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace lx::win::style
