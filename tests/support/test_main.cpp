// The main of every in-process test: headless SDL, no sound card, no session bus, unless the
// environment already says otherwise; drawn at 1x unless a test sets its own scale.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    unsetenv("LANTORIX_SCALE");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
