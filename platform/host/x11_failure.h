// Why an X display cannot be opened, told in one line: Xlib itself only says that it could not.
#pragma once

#include <string>
#include <string_view>

namespace lx::host {

// Holds back what is written to standard error while it lives (in a memory file), for a library
// that prints its complaint there itself: the X library writes the reason of a server that refuses
// the connection.
class HeldStderr {
public:
    HeldStderr();
    ~HeldStderr();  // standard error comes back; what was held is written to it
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Standard error comes back now; what was held is returned instead of written.
    std::string take();

private:
    void restore();
    int held_ = -1;   // the memory file
    int saved_ = -1;  // the real standard error
};

// "cannot open the X display ':9': no X server is running there": `display` is DISPLAY's value
// (nullptr when unset), `server_said` what the X library printed while it tried.
std::string x_display_failure(const char* display, std::string_view server_said);

}  // namespace lx::host
