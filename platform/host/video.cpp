/*
 * Starts SDL video on the first call of video_available() and answers questions about the
 * display's size. The outcome, up or failed, stays in the shared host state, so later calls repeat
 * it without a new attempt; require_x11() therefore has to come before the first one. The size
 * functions do not start video themselves: until it is up, and on a headless driver, they give a
 * fixed desktop.
 */
#include "platform/host/video.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <memory>

#include "platform/host/host_state.h"
#include "platform/host/quit_signal.h"
#include "platform/host/x11.h"

namespace lx::host {
namespace {

constexpr SIZEL kHeadlessDesktop{1600, 1000};

bool x11_required = false;  // set by the program's start, kept across resets

}  // namespace

void require_x11()
{
    x11_required = true;
}

bool video_available(std::string* why)
{
    VideoState& v = state().video;
    if (!v.up && !v.failed) {
        // Without these the offscreen driver leaks and X11 recreates windows on their first surface;
        // the click that focuses a window must reach it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_APP_NAME, "Lantorix");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is WM_CLOSE's business
        x11::install_error_handlers();
        bool started = x11_required ? x11::start_video(&v.failure) : SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started) {
            v.up = true;
            v.failure.clear();
            SDL_StartTextInput();
            const char* driver = SDL_GetCurrentVideoDriver();
            if (driver && std::strcmp(driver, "x11") == 0) {
                auto quit = std::make_unique<QuitSignal>();
                // The handle moves into the host state only when install() succeeds; otherwise it
                // is destroyed at the end of this block and video stays up without it.
                if (quit->install()) v.quit_signal = std::move(quit);
            }
        } else {
            // x11::start_video() has written its own reason into v.failure by now, which SDL's
            // text must not replace.
            if (!x11_required) v.failure = std::string("cannot start SDL video: ") + SDL_GetError();
            v.failed = true;
        }
    }
    if (!v.up && why) *why = v.failure;
    return v.up;
}

bool headless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL names no driver while its video is down, and that counts as headless too.
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

SIZEL desktop_size()
{
    if (!state().video.up || headless()) return kHeadlessDesktop;
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return kHeadlessDesktop;
    return SIZEL{r.w, r.h};
}

int64_t flip_screen_y(int64_t y, int64_t cy)
{
    // On a screen 1000 high, y 100 and cy 50 give 850, and 850 with the same cy gives 100 again.
    return int64_t{screen_height()} - y - cy;
}

LONG screen_height()
{
    if (!state().video.up || headless()) return kHeadlessDesktop.cy;
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0 || r.h <= 0) return kHeadlessDesktop.cy;
    return r.h;
}

}  // namespace lx::host
