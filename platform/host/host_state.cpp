#include "platform/host/host_state.h"

#include <SDL2/SDL.h>

#include "platform/host/accessibility/bridge.h"
#include "platform/host/quit_signal.h"

namespace lx::host {

void CursorFree::operator()(SDL_Cursor* c) const
{
    SDL_FreeCursor(c);
}

AudioDevice::~AudioDevice()
{
    if (id_ == 0) return;
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept
{
    if (this != &other) {
        AudioDevice gone(std::exchange(id_, std::exchange(other.id_, 0)));
    }
    return *this;
}

HostState& state()
{
    static HostState s;
    return s;
}

void reset_state()
{
    a11y::stop_bridge();  // its objects go with a word to its clients, while the display is up
    HostState& s = state();
    bool video_up = s.video.up;
    s = HostState{};  // cursors and the sound device go while video is still up
    if (video_up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace lx::host
