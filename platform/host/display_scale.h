// How much larger than at 96 dots per inch the platform draws: the desktop's Xft.dpi / 96, else
// the screen's DPI, LANTORIX_SCALE overriding both. Found once, on first use.
#pragma once

#include <optional>
#include <string_view>

namespace lx::host {

inline constexpr double kMinScale = 1.0;
inline constexpr double kMaxScale = 4.0;

// Between kMinScale and kMaxScale; 1 with a headless video driver unless LANTORIX_SCALE says.
double display_scale();

// The pieces, for tests. A LANTORIX_SCALE value: a plain decimal number from 1 to 4.
std::optional<double> parse_scale_setting(std::string_view text);
// Xft.dpi in an X resource database given as text (the root window's RESOURCE_MANAGER), as a
// scale: dpi / 96 kept within the limits; nullopt when it is missing or not a positive number.
std::optional<double> scale_from_x_resources(std::string_view resources);
// A DPI the screen reports, which is rarely exact: to the nearest quarter, within the limits.
double scale_from_screen_dpi(double dpi);

}  // namespace lx::host
