#include "platform/host/sound.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "platform/host/host_state.h"

namespace lx::host {
namespace {

constexpr int kRate = 22050;
constexpr int kToneMs = 100;
constexpr double kPitch = 880.0;

std::vector<int16_t> make_tone()
{
    std::vector<int16_t> samples(kRate * kToneMs / 1000);
    const double pi = std::acos(-1.0);
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double fade = std::min(1.0, std::min(i, samples.size() - i) / 200.0);  // no clicks at the ends
        samples[i] = static_cast<int16_t>(8000.0 * fade * std::sin(2 * pi * kPitch * t));
    }
    return samples;
}

// The sound libraries tell standard error at length that there is no card; for us that only means
// the bell instead. Nothing else runs while the device opens, so the detour is safe.
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO))
    {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError()
    {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

AudioDevice open_device()
{
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return AudioDevice{};
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return AudioDevice{};
    }
    SDL_PauseAudioDevice(id, 0);
    return AudioDevice(id);
}

}  // namespace

bool play_alarm_tone()
{
    HostState& s = state();
    if (!s.sound_tried) {
        s.sound_tried = true;
        s.sound = open_device();
    }
    SDL_AudioDeviceID device = s.sound.id();
    if (device == 0) return false;
    static const std::vector<int16_t> tone = make_tone();
    // A burst of alarms must not pile up seconds of sound.
    if (SDL_GetQueuedAudioSize(device) > tone.size() * sizeof(int16_t) * 2) return true;
    return SDL_QueueAudio(device, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t))) == 0;
}

}  // namespace lx::host
