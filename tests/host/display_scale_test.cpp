// Where the display scale comes from: LANTORIX_SCALE, Xft.dpi in the X resources, the screen's
// DPI. Values that are no such number are refused; numbers out of range are refused (the setting)
// or kept within it (the desktop's).
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/host/display_scale.h"

namespace lx::host {
namespace {

struct Case {
    const char* text;
    std::optional<double> scale;
};

TEST(DisplayScale, TheSettingIsAPlainNumberFromOneToFour)
{
    const Case cases[] = {
        {"1", 1.0},    {"1.5", 1.5}, {"2", 2.0},  {"4", 4.0},   {"1.25", 1.25}, {"1e0", 1.0},
        {"0.99", {}},  {"4.01", {}}, {"0", {}},   {"-2", {}},   {"", {}},       {" 2", {}},
        {"2 ", {}},    {"+2", {}},   {"2x", {}},  {"1,5", {}},  {"nan", {}},    {"inf", {}},
        {"1e400", {}}, {"0x2", {}},  {"2\n", {}}, {"200%", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_scale_setting(c.text), c.scale) << '"' << c.text << '"';
}

TEST(DisplayScale, XftDpiInTheResourcesGivesTheScale)
{
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 2.0},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
        {"Xft.dpi: 96", 1.0},
        {"Xft.dpi:\t120  \n", 1.25},
        {"*dpi:\t192\n", 2.0},      // matched as Xft itself would match it
        {"Xft.dpi:\t72\n", 1.0},    // no smaller than 1x
        {"Xft.dpi:\t1000\n", 4.0},  // no larger than 4x
        {"", {}},
        {"Xft.hinting: 1\n", {}},
        {"Xft.dpi:\n", {}},
        {"Xft.dpi: lots\n", {}},
        {"Xft.dpi: 0\n", {}},
        {"Xft.dpi: -192\n", {}},
        {"Xft.dpi: nan\n", {}},
        {"Xft.dpi: 192dpi\n", {}},
        {"Xft.dpi: 1e999\n", {}},
        {"Xft.dpi\n", {}},
        {"!Xft.dpi: 192\n", {}},  // a comment
    };
    for (const Case& c : cases) EXPECT_EQ(scale_from_x_resources(c.text), c.scale) << '"' << c.text << '"';
}

TEST(DisplayScale, ResourcesOfAnySizeAndBytesAreReadSafely)
{
    EXPECT_EQ(scale_from_x_resources("Xft.dpi: 192." + std::string(100000, '0') + "\n"), 2.0);
    EXPECT_EQ(scale_from_x_resources("Xft.dpi: " + std::string(100000, '9') + "\n"), std::nullopt);
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>(i * 131 % 255 + 1));
    EXPECT_EQ(scale_from_x_resources(junk + "\n\nXft.dpi: 144\n"), 1.5);
}

TEST(DisplayScale, TheScreensDpiIsTakenToTheNearestQuarter)
{
    const std::pair<double, double> cases[] = {
        {96, 1.0},  {100.1, 1.0}, {107, 1.0}, {109, 1.25}, {144, 1.5}, {163, 1.75},
        {192, 2.0}, {60, 1.0},    {0, 1.0},   {-5, 1.0},   {1e9, 4.0},
    };
    for (auto [dpi, scale] : cases) EXPECT_EQ(scale_from_screen_dpi(dpi), scale) << dpi;
    EXPECT_EQ(scale_from_screen_dpi(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

}  // namespace
}  // namespace lx::host
