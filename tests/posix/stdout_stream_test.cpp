#include "posix/stdout_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace briskelm {
namespace {

class StdoutStreamTest : public ::testing::Test {
protected:
    StdoutStreamTest() {
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
    }
    ~StdoutStreamTest() override {
        if (fds[0] >= 0) close(fds[0]);
        close(fds[1]);
    }
    // What the pipe holds now, without waiting for more.
    std::string in_pipe() const {
        std::string got;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 0) > 0) {
            char buf[65536];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }
    int fds[2] = {-1, -1};
};

TEST_F(StdoutStreamTest, BytesWaitForAFlushOrAFullBuffer) {
    StdoutStream out(fds[1], 8);
    out.write("abc");
    out.write("de");
    EXPECT_EQ(in_pipe(), "") << "still gathered";
    out.write("fghij");
    EXPECT_EQ(in_pipe(), "abcdefghij") << "the buffer filled: all of it at once";
    out.write("k");
    out.flush();
    EXPECT_EQ(in_pipe(), "k");
    out.flush();
    EXPECT_EQ(in_pipe(), "") << "nothing left to flush";
}

TEST_F(StdoutStreamTest, TheDestructorFlushes) {
    { StdoutStream(fds[1]).write("last words"); }
    EXPECT_EQ(in_pipe(), "last words");
}

TEST_F(StdoutStreamTest, AClosedPipeIsNotReportedAndTheRunGoesOn) {
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    close(fds[0]);
    fds[0] = -1;
    {
        StdoutStream out(fds[1], 4);
        out.write("nobody reads this");
        out.flush();
        out.write("nor this");
    }
    sigaction(SIGPIPE, &old, nullptr);
    SUCCEED() << "still running";
}

TEST_F(StdoutStreamTest, PartialWritesToANonBlockingPipeAreCarriedOn) {
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    std::string sent;
    for (int i = 0; i < 300000; ++i) sent += static_cast<char>('a' + i % 26);
    std::string received;
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            received.append(buf, static_cast<std::size_t>(n));
    });
    {
        StdoutStream out(fds[1]);
        out.write(sent);
    }
    close(fds[1]);
    fds[1] = open("/dev/null", O_WRONLY);  // for the fixture to close
    reader.join();
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

}  // namespace
}  // namespace briskelm
