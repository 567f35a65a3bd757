// Text composed of several keys on X11: dead keys and the Compose key. The X library reads the
// locale's table of such sequences (some 5,700 lines) whenever an input method opens: about 6 ms,
// a fifth of the start to the first paint. So SDL's input method opens without the table, which
// still gives each key its own text, and an input method of ours opens with it at the first wait
// for input, once a window is on screen. Each key SDL reads is offered to ours as SDL queues it:
// the text of a key that ours keeps for a sequence goes, and the last key of a sequence brings the
// sequence's text in place of its own. The key events themselves come as before.
#pragma once

#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct _XDisplay;  // Xlib's Display
struct _XIM;       // Xlib's XIM
struct _XIC;       // Xlib's XIC

namespace lx::host {

// Our input method, with its one input context on a window of its own that nothing shows, and
// what it made of the key that SDL handles now.
class ComposeMethod {
public:
    // Opens it on SDL's connection as SDL opens its own, and offers it SDL's keys from then on;
    // nullptr when the X library refuses.
    static std::unique_ptr<ComposeMethod> open(_XDisplay* d);
    ~ComposeMethod();
    ComposeMethod(const ComposeMethod&) = delete;
    ComposeMethod& operator=(const ComposeMethod&) = delete;

    // For each event SDL queues: false for one that goes.
    bool let_through(SDL_Event* e);

private:
    ComposeMethod(_XDisplay* d, _XIM* im, unsigned long window, _XIC* ic);
    // Whether the key (an XKeyEvent) belongs to a sequence; the text of one it ends in `composed_`.
    bool keeps(void* x_key_event);
    void post_composed_alone();

    _XDisplay* display_;
    _XIM* im_;
    unsigned long window_;
    _XIC* ic_;
    bool kept_ = false;     // the key at hand is part of a sequence: its own text goes
    std::string composed_;  // the text of the sequence it ends, until SDL's text for it comes
};

// Runs SDL's video start (`start`) without the X library's table of key sequences for SDL's input
// method, where that is the X library's own (no input method server is asked for).
bool start_video_composing_later(const std::function<bool()>& start);
// Opens our input method with the table on SDL's connection, if the start left it for later.
void open_compose();

}  // namespace lx::host
