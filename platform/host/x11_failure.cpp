/*
 * Turns a failed attempt to open an X display into one line of text. HeldStderr points descriptor
 * 2 at a memory file during the attempt, and take() restores the descriptor and hands over the
 * captured text. x_display_failure() prefers that text as the reason; without it, it parses the
 * display name and, for a local display, tries the server's socket itself. That trial comes after
 * the failure, so it tells how the server stands then, not during the attempt.
 */
#include "platform/host/x11_failure.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/printable.h"

namespace lx::host {
namespace {

// Text from outside (an environment variable, a server's reason) on one line of printable
// characters, cut at `limit` without a mark: its line breaks and tabs as blanks.
std::string one_line(std::string_view text, size_t limit)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    std::string line(text.substr(0, limit));
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return printable(line, limit);  // no longer than limit: no "..."
}

bool connects(const sockaddr_un& address, socklen_t length)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return ok;
}

// Whether a local display's socket takes connections: the abstract one first, as the X library
// tries them, then the one in the file system.
bool local_server_listens(int number)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts after a zero byte, so the text goes in from the second byte on. Its
    // length counts, as trailing zeros would be part of the name: for display 9 the text has 17
    // characters, and the length is the offset of sun_path + 1 + 17.
    int n = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "/tmp/.X11-unix/X%d", number);
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    if (connects(address, length)) return true;
    // Shifting the text down over the zero byte makes it an ordinary path; the extra byte moved is
    // its terminator.
    std::memmove(address.sun_path, address.sun_path + 1, static_cast<size_t>(n) + 1);
    return connects(address, sizeof address);
}

// xcb_parse_display() allocates the host name with malloc, so it must go back through free().
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

HeldStderr::HeldStderr()
{
    // Text buffered before the switch still belongs to the real standard error.
    std::fflush(stderr);
    held_ = memfd_create("lantorix-stderr", MFD_CLOEXEC);
    saved_ = held_ < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    // If a step fails, both descriptors end as -1: standard error stays where it was and take()
    // returns nothing.
    if (saved_ < 0 || dup2(held_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        if (held_ >= 0) close(held_);
        held_ = saved_ = -1;
    }
}

HeldStderr::~HeldStderr()
{
    // Empty after an earlier take(), so text already handed to a caller is not printed as well.
    std::string text = take();
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

std::string HeldStderr::take()
{
    if (held_ < 0) return {};
    // Whatever stdio still buffers must reach the memory file before descriptor 2 points back.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::string text;
    char buffer[4096];
    ssize_t n;
    // Reads by explicit offset, because the writes through descriptor 2 left the shared file
    // position at the end.
    for (off_t at = 0; (n = pread(held_, buffer, sizeof buffer, at)) > 0; at += n)
        text.append(buffer, size_t(n));
    close(held_);
    held_ = saved_ = -1;
    return text;
}

std::string x_display_failure(const char* display, std::string_view server_said)
{
    std::string why = "cannot open the X display";
    if (!display) return why + ": DISPLAY is not set";
    if (!*display) return why + ": DISPLAY is empty";
    why += " '" + one_line(display, 200) + "': ";
    if (std::string reason = one_line(server_said, 300); !reason.empty())
        return why + "the X server refused the connection: " + reason;

    char* host_name = nullptr;
    int number = 0, screen = 0;
    if (!xcb_parse_display(display, &host_name, &number, &screen)) return why + "that is no display name";
    std::unique_ptr<char, FreeDeleter> host(host_name);
    // Both ":9" and "unix:9" mean a server on this machine; only there can the socket be tried.
    bool local = !*host || std::strcmp(host.get(), "unix") == 0;
    if (!local) return why + "no X server accepted the connection";
    return why + (local_server_listens(number) ? "the X server closed the connection"
                                               : "no X server is running there");
}

}  // namespace lx::host
