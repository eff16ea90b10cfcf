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

// With SIGPIPE ignored, as it is for the run, a pipe whose reader has gone takes nothing: the
// bytes are lost, without an exception and without being kept for later. Once the descriptor
// leads to a reader again (as a disk that was full gets room), what is written from then on
// reaches it.
TEST_F(StdoutStreamTest, AClosedPipeIsNotReportedAndTheRunGoesOn) {
    struct SigpipeIgnored {
        SigpipeIgnored() {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigaction(SIGPIPE, &ignore, &old);
        }
        ~SigpipeIgnored() { sigaction(SIGPIPE, &old, nullptr); }
        struct sigaction old {};
    } sigpipe_ignored;
    close(fds[0]);
    fds[0] = -1;
    {
        StdoutStream out(fds[1], 4);
        EXPECT_NO_THROW({
            out.write("nobody reads this");  // fills the buffer: written at once, and lost
            out.flush();
            out.write("but");  // gathered
        });
        int reader[2];
        ASSERT_EQ(pipe(reader), 0);
        ASSERT_EQ(dup2(reader[1], fds[1]), fds[1]);
        close(reader[1]);
        fds[0] = reader[0];
        out.write(" this arrives");
        EXPECT_EQ(in_pipe(), "but this arrives");
        out.write("!");
    }
    EXPECT_EQ(in_pipe(), "!") << "flushed at the end";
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
