/*
 * Settles the drawing scale from the first source that answers: the environment's setting, the X
 * resources under the x11 driver, the DPI of display 0, and otherwise 1. The helpers below turn
 * text or a DPI into a scale without touching shared state. display_scale keeps the result for the
 * rest of the run.
 */
#include "platform/host/display_scale.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/host_state.h"
#include "platform/host/video.h"
#include "platform/host/x11.h"
#include "platform/printable.h"

namespace lx::host {
namespace {

constexpr double kBaseDpi = 96.0;

// The whole text as one finite number, in the C locale's form whatever the process's locale.
std::optional<double> number(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence the finite check; "1.5x" stops at the x and
    // fails the end check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

double find_scale()
{
    if (const char* setting = std::getenv("LANTORIX_SCALE"); setting && *setting) {
        if (auto s = parse_scale_setting(setting)) return *s;
        std::fprintf(stderr, "lantorix: LANTORIX_SCALE \"%s\" ignored: not a number from 1 to 4\n",
                     lx::printable(setting).c_str());
    }
    if (!video_available() || headless()) return 1.0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        // Read through the connection of the first window, or else one of its own.
        SDL_Window* first = state().windows.empty() ? nullptr : state().windows.front();
        if (auto s = scale_from_x_resources(x11::desktop_resources(first))) return *s;
    }
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0)
        return scale_from_screen_dpi(horizontal);
    return 1.0;
}

}  // namespace

double display_scale()
{
    // The first call decides for good: made before video is available, and without a valid
    // setting, it fixes the scale at 1.
    static const double scale = find_scale();
    return scale;
}

std::optional<double> parse_scale_setting(std::string_view text)
{
    auto value = number(text);
    // Out of range is refused, not clamped: "5" gives nullopt, and find_scale warns and goes on to
    // the desktop's value.
    if (!value || *value < kMinScale || *value > kMaxScale) return std::nullopt;
    return value;
}

std::optional<double> scale_from_x_resources(std::string_view resources)
{
    if (resources.empty()) return std::nullopt;
    std::optional<std::string> value = x11::resource(resources, "Xft.dpi", "Xft.Dpi");
    if (!value) return std::nullopt;
    auto dpi = number(trimmed(*value));
    if (!dpi || *dpi <= 0) return std::nullopt;
    // Not rounded, since this is a chosen value: 120 gives 1.25, while 72 gives 0.75 and is raised
    // to 1.
    return std::clamp(*dpi / kBaseDpi, kMinScale, kMaxScale);
}

double scale_from_screen_dpi(double dpi)
{
    if (!std::isfinite(dpi) || dpi <= 0) return 1.0;
    // For example, 109 / 96 * 4 is about 4.54, which rounds to 5 quarters: 1.25.
    return std::clamp(std::round(dpi / kBaseDpi * 4) / 4, kMinScale, kMaxScale);
}

}  // namespace lx::host
