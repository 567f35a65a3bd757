#include "platform/host/quit_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace lx::host {
namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGINT};

// A handler gets no context: what it needs is here. Any thread may run it; the pipe itself is the
// flag that a signal came.
std::atomic<int> g_write_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
int g_read_fd = -1;    // the program's thread alone reads these two
bool g_taken = false;  // take() has found a signal

void on_quit_signal(int)
{
    int saved = errno;
    char byte = 1;
    ssize_t written = write(g_write_fd.load(), &byte, 1);  // full pipe: a wake is pending already
    (void)written;
    errno = saved;
}

}  // namespace

bool QuitSignal::install()
{
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    g_write_fd = write_fd_;
    g_read_fd = read_fd_;
    g_taken = false;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction now {};
        if (sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_handler = on_quit_signal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART;
        installed_[i] = sigaction(kSignals[i], &ours, &saved_[i]) == 0;
    }
    return true;
}

QuitSignal::~QuitSignal()
{
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (installed_[i]) sigaction(kSignals[i], &saved_[i], nullptr);
    if (read_fd_ < 0) return;
    g_write_fd = -1;
    g_read_fd = -1;
    close(read_fd_);
    close(write_fd_);
}

int quit_signal_fd()
{
    return g_read_fd;
}

bool quit_signal_came()
{
    pollfd p{g_read_fd, POLLIN, 0};
    return g_taken || (g_read_fd >= 0 && poll(&p, 1, 0) > 0 && (p.revents & POLLIN));
}

bool QuitSignal::take()
{
    if (read_fd_ < 0) return false;
    bool came = false;
    char drain[64];
    while (read(read_fd_, drain, sizeof drain) > 0) came = true;
    g_taken = g_taken || came;
    return came;
}

}  // namespace lx::host
