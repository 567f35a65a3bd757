// The program's name as the desktop knows it, for every host service that names the program.
#pragma once

namespace lx::host {

inline constexpr const char* kProgramName = "lantorix";      // X11 instance name, Wayland app id
inline constexpr const char* kProgramClass = "Lantorix";     // X11 class, the desktop entry's StartupWMClass
inline constexpr const char* kProgramTitle = kProgramClass;  // the title of a window without text

}  // namespace lx::host
