// Termination signals (SIGTERM, SIGINT) as the wait for input sees them. SDL's own handler only
// sets a flag that its next pump reads: a signal that comes between that pump and the poll, or
// that another thread takes, leaves the poll asleep until the next X event. This handler also
// writes to a pipe that the wait polls beside the X connection.
#pragma once

#include <signal.h>

#include <array>

namespace lx::host {

class QuitSignal {
public:
    QuitSignal() = default;
    ~QuitSignal();  // the handlers found by install() come back
    QuitSignal(const QuitSignal&) = delete;
    QuitSignal& operator=(const QuitSignal&) = delete;

    // Takes over each of the signals that has a handler (SDL's) rather than being ignored, as a
    // job in the background ignores SIGINT. False, and nothing changed, when the pipe cannot be
    // made. One QuitSignal at a time.
    bool install();
    // Readable once a signal came; -1 when not installed.
    int fd() const { return read_fd_; }
    // True once for the signals that came since the last call.
    bool take();

private:
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::array<struct sigaction, 2> saved_{};
    std::array<bool, 2> installed_{};
};

// For those that wait without HostState (the accessibility bridge, while an answer is due): the
// installed QuitSignal's fd(), -1 without one; whether a signal has come since it was installed,
// taken or not.
int quit_signal_fd();
bool quit_signal_came();

}  // namespace lx::host
