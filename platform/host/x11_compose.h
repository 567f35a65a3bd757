// Text composed of several keys on X11: dead keys and the Compose key. The X library reads the
// locale's table of such sequences (some 5,700 lines) whenever an input method opens: about 6 ms,
// a fifth of the start to the first paint. So SDL's input method opens without the table, which
// still gives each key its own text, and an input method of ours opens with it at the first key.
// Each key SDL reads is offered to ours as SDL queues it: the text of a key that ours keeps for a
// sequence goes, and the last key of a sequence brings the sequence's text in place of its own.
// The key events themselves come as before.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host/x11.h"

union SDL_Event;
struct _XIM;  // Xlib's XIM
struct _XIC;  // Xlib's XIC

namespace lx::host::x11 {

// Our input method, from the first key on, with its one input context on a window of its own that
// nothing shows; and what it made of the key that SDL handles now. It sees SDL's events from the
// video start on, until it goes.
class Compose {
public:
    Compose();
    ~Compose();
    Compose(const Compose&) = delete;
    Compose& operator=(const Compose&) = delete;

    // For each event SDL queues: false for one that goes.
    bool let_through(SDL_Event* e);

private:
    // Opens the input method on SDL's connection as SDL opens its own; false when the X library
    // refuses, and then not again.
    bool open(_XDisplay* d);
    // Whether the key (an XKeyEvent) belongs to a sequence; the text of one it ends in `composed_`.
    bool keeps(void* x_key_event);
    void post_composed_alone();

    bool tried_ = false;
    _XDisplay* display_ = nullptr;
    _XIM* im_ = nullptr;
    unsigned long window_ = 0;
    _XIC* ic_ = nullptr;
    bool kept_ = false;     // the key at hand is part of a sequence: its own text goes
    std::string composed_;  // the text of the sequence it ends, until SDL's text for it comes
};

// Runs SDL's video start (`start`) without the X library's table of key sequences for SDL's input
// method, where that method alone sees SDL's keys (no input method server, IBus or Fcitx), and
// then keeps a Compose in the host state.
bool start_video_composing_later(const std::function<bool()>& start);

}  // namespace lx::host::x11
