#include "posix/door/loopback_line.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "posix/interrupted_call.h"

namespace briskelm {
namespace {

sockaddr_in loopback_address(in_port_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = port;
    return address;
}

// The port (network order) of a socket's own end, or of its peer's; 0 when it cannot be told.
in_port_t port_of(int fd, bool peer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    const int got = peer ? ::getpeername(fd, raw, &length) : ::getsockname(fd, raw, &length);
    if (got != 0 || address.sin_family != AF_INET) return 0;
    return address.sin_port;
}

bool is_loopback_peer(int fd, in_port_t port) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
    return address.sin_family == AF_INET && address.sin_addr.s_addr == htonl(INADDR_LOOPBACK) &&
           address.sin_port == port;
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

LoopbackLine::LoopbackLine(const std::function<void(int port)>& after_listen) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const auto fail = [&] {
        error_ = errno;
        close_fd(listener);
        close_fd(own_end_);
        close_fd(door_end_);
    };
    if (listener < 0) {
        fail();
        return;
    }
    sockaddr_in address = loopback_address(0);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0) {
        {
            fail();
            return;
        }
    }
    const in_port_t listening_port = port_of(listener, false);
    if (after_listen) after_listen(ntohs(listening_port));

    own_end_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (own_end_ < 0) {
        fail();
        return;
    }
    address = loopback_address(listening_port);
    // On the loopback the connection is made by the time connect returns: it waits in the
    // listener's queue, behind any that came first.
    if (retry_interrupted([&] {
            return ::connect(own_end_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        }) != 0) {
        {
            fail();
            return;
        }
    }
    const in_port_t own_port = port_of(own_end_, false);
    for (;;) {
        const int accepted =
            retry_interrupted([&] { return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); });
        if (accepted < 0) {
            // The queue is empty and the run's own connection was not in it.
            if (errno == EAGAIN || errno == EWOULDBLOCK) errno = ECONNREFUSED;
            {
                fail();
                return;
            }
        }
        if (own_port != 0 && is_loopback_peer(accepted, own_port)) {
            door_end_ = accepted;
            break;
        }
        ::close(accepted);
        ++refused_;
    }
    close_fd(listener);
    // The door's end is blocking, as a door expects of the handle a board gives it; the run's
    // end is not, so that a door that reads nothing never holds the relay.
    const int flags = ::fcntl(own_end_, F_GETFL);
    if (flags < 0 || ::fcntl(own_end_, F_SETFL, flags | O_NONBLOCK) != 0) {
        fail();
        return;
    }
}

LoopbackLine::~LoopbackLine() {
    close_fd(own_end_);
    close_fd(door_end_);
}

void LoopbackLine::close_door_end() {
    close_fd(door_end_);
}

void LoopbackLine::hang_up() {
    if (own_end_ >= 0) (void)::shutdown(own_end_, SHUT_RDWR);
    close_fd(own_end_);
}

}  // namespace briskelm
