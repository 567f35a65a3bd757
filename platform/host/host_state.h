// The host side's state between calls, all of it in one place with one reset: SDL video, what
// event translation remembers of the input, the live windows, the cursors, the sound device, the
// clipboard while no display is up, the program's icon, the input method that composes typed text
// and the accessibility bridge. Three things are found once per process and kept over resets,
// because nothing in a session can change them: the display's scale, the system font drawn at it,
// and the GLib types of the bridge's objects (GLib keeps a type for the life of the process).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/accessibility/bridge_state.h"
#include "platform/host/x11.h"
#include "platform/os2_types.h"

struct SDL_Cursor;
struct SDL_Window;

namespace lx::host {

class QuitSignal;

// What translation keeps between host events, so that each event is complete on its own: the
// modifiers with every mouse event, the pointer's place for the wheel, a lone modifier key.
struct InputState {
    USHORT modifiers = 0;          // KC_SHIFT, KC_CTRL, KC_ALT as the key events left them
    unsigned buttons = 0;          // bit n set while button n (1 left, 2 right, 3 middle) is down
    uint32_t host_releases = 0;    // SDL_BUTTON masks of our own releases, not delivered
    bool lone_candidate = false;   // a modifier went down and nothing else happened since
    uint32_t mouse_window = 0;     // where the pointer last moved (host window id), for the wheel
    int mouse_x = 0, mouse_y = 0;  // and where in it, SDL's coordinates
};

struct VideoState {
    bool up = false;                          // SDL's video subsystem is initialised
    bool failed = false;                      // it would not come up; not tried again until the reset
    std::string failure;                      // why
    _XDisplay* display = nullptr;             // SDL's X connection, once a window has shown it
    std::unique_ptr<QuitSignal> quit_signal;  // on X11, where the wait polls the connection itself
};

struct CursorFree {
    void operator()(SDL_Cursor* c) const;
};
using CursorHandle = std::unique_ptr<SDL_Cursor, CursorFree>;

// An open audio device, closed (and the audio subsystem with it) when it goes.
class AudioDevice {
public:
    AudioDevice() = default;
    explicit AudioDevice(uint32_t id) : id_(id) {}  // an SDL_AudioDeviceID
    ~AudioDevice();
    AudioDevice(AudioDevice&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    AudioDevice& operator=(AudioDevice&& other) noexcept;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    uint32_t id() const { return id_; }

private:
    uint32_t id_ = 0;
};

struct HostState {
    VideoState video;
    InputState input;
    std::vector<SDL_Window*> windows;     // the live top-level windows, in creation order
    std::array<CursorHandle, 4> cursors;  // by SPTR_ value, made on first use
    std::optional<SHORT> kept_cursor;     // the shape asked for before anything was presented
    bool presented = false;               // a window has put pels on the screen
    AudioDevice sound;                    // the alarm's device, opened on first use
    bool sound_tried = false;             // whether it was tried
    std::string local_clipboard;          // the clipboard while no display is up
    std::optional<std::array<uint32_t, 32 * 32>> program_icon;  // shown by every window made later
    x11::ComposeHandle compose;       // typed sequences, where SDL's video started without them
    a11y::BridgeState accessibility;  // stopped by reset_state first
};

HostState& state();
// Everything back to its beginning, the accessibility bridge stopped and SDL video shut down; for
// WinTerminate, once every window is gone. Video comes up again on the next video_available(), the
// bridge with the next window.
void reset_state();

}  // namespace lx::host
