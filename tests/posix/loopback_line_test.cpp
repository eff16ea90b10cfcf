#include "posix/door/loopback_line.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace briskelm {
namespace {

// A socket of a process other than the run's, connected to the port; -1 when refused.
int connect_from_outside(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<in_port_t>(port));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What arrives on fd within a second: the bytes, or "" at its end.
std::string read_within_a_second(int fd) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 1000) != 1) return "(nothing)";
    char buffer[64];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    return got <= 0 ? "" : std::string(buffer, static_cast<std::size_t>(got));
}

int local_port(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

int peer_port(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

TEST(LoopbackLineTest, TheTwoEndsAreOneConnectionClosedOnExec) {
    const LoopbackLine line;
    ASSERT_TRUE(line.is_open()) << line.error();
    EXPECT_EQ(peer_port(line.door_end()), local_port(line.own_end()));
    EXPECT_EQ(::write(line.own_end(), "key", 3), 3);
    EXPECT_EQ(read_within_a_second(line.door_end()), "key");
    EXPECT_EQ(::write(line.door_end(), "\xC9\xCD", 2), 2);
    EXPECT_EQ(read_within_a_second(line.own_end()), "\xC9\xCD");
    for (const int fd : {line.own_end(), line.door_end()}) {
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    }
    // The door is handed a blocking socket, as it would be by a board; the run's end never
    // holds the relay.
    EXPECT_EQ(::fcntl(line.door_end(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(line.own_end(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(LoopbackLineTest, AConnectionFromOutsideIsRefusedAndTheListenerIsGone) {
    int port = 0;
    int outsider = -1;
    const LoopbackLine line([&](int listening) {
        port = listening;
        outsider = connect_from_outside(listening);
    });
    ASSERT_TRUE(line.is_open()) << line.error();
    ASSERT_GE(outsider, 0);
    EXPECT_EQ(line.refused(), 1);
    // The outsider's connection is closed unanswered, and the door's end is the run's.
    EXPECT_EQ(read_within_a_second(outsider), "");
    EXPECT_EQ(peer_port(line.door_end()), local_port(line.own_end()));
    // Nobody can connect after the run's own connection was taken.
    EXPECT_EQ(connect_from_outside(port), -1);
    ::close(outsider);
}

TEST(LoopbackLineTest, AHangUpEndsTheDoorsInput) {
    LoopbackLine line;
    ASSERT_TRUE(line.is_open()) << line.error();
    line.hang_up();
    EXPECT_EQ(line.own_end(), -1);
    EXPECT_EQ(read_within_a_second(line.door_end()), "");
}

}  // namespace
}  // namespace briskelm
