/*
 * Runs a program with its standard streams on pipes, a file or /dev/null, and collects what it
 * writes. run_redirected makes the descriptors, starts the child, closes its own copies of the
 * child's ends, and then serves both output pipes, the input pipe and the child's exit from one
 * poll loop. Serving them together keeps a program that fills one pipe while the test waits on
 * another from blocking the run. At the deadline it stops collecting and kills a child that has
 * not ended.
 */
#include "e2e/process_run.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace briskelm::e2e {

namespace {

// A descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    // The source is left with -1, so only one Fd closes the descriptor.
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        reset();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read_end;
    Fd write_end;
};

Pipe make_pipe() {
    int fds[2];
    // dup2 clears close-on-exec on its copies, so the program keeps only those; an inherited write
    // end of its own input pipe would keep it from seeing end of file.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    return {Fd(fds[0]), Fd(fds[1])};
}

// A regular file with the bytes in it, already removed from its directory.
int anonymous_file(const std::string& bytes) {
    char name[] = "/tmp/briskelm-e2e-input-XXXXXX";
    const int fd = mkostemp(name, O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("mkostemp failed");
    unlink(name);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) throw std::runtime_error("cannot write the input file");
        done += static_cast<std::size_t>(put);
    }
    // The child shares this file offset; left at the end, it would read nothing.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Reads what is waiting on fd into out; false at end of file.
bool drain_into(int fd, std::string& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // EAGAIN means the pipe is empty but still open; any other error counts as the end, like a
        // read of 0.
        return got < 0 && errno == EAGAIN;
    }
}

}  // namespace

RunResult run_redirected(const Command& command, const RedirectedInput& input, Duration timeout) {
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    std::optional<Pipe> in_pipe;
    Fd in_file;
    switch (input.kind) {
        case RedirectedInput::Kind::pipe:
            in_pipe = make_pipe();
            break;
        case RedirectedInput::Kind::file:
            in_file = Fd(anonymous_file(input.bytes));
            break;
        case RedirectedInput::Kind::dev_null:
            in_file = Fd(open("/dev/null", O_RDONLY | O_CLOEXEC));
            break;
    }
    const int child_stdin = in_pipe ? in_pipe->read_end.get() : in_file.get();
    const int child_stdout = out.write_end.get();
    const int child_stderr = err.write_end.get();

    Child child(
        command, [] { return fork(); },
        [&] {
            setsid();  // no controlling terminal
            dup2(child_stdin, 0);
            dup2(child_stdout, 1);
            dup2(child_stderr, 2);
        });
    // While this process holds a write end, the output pipes cannot reach end of file.
    out.write_end.reset();
    err.write_end.reset();
    if (in_pipe) in_pipe->read_end.reset();
    in_file.reset();

    // SIGPIPE would end the test if the program stops reading early.
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    // Set after the fork, because an ignored signal stays ignored across exec and the program
    // would inherit that.
    sigaction(SIGPIPE, &ignore, &previous);

    RunResult result;
    std::size_t written = 0;
    int to_stdin = -1;
    if (in_pipe) {
        to_stdin = in_pipe->write_end.get();
        // Non-blocking, or a large input could block here while the program blocks on output that
        // nobody reads.
        fcntl(to_stdin, F_SETFL, O_NONBLOCK);
        if (input.bytes.empty()) {
            in_pipe->write_end.reset();
            to_stdin = -1;
        }
    }
    fcntl(out.read_end.get(), F_SETFL, O_NONBLOCK);
    fcntl(err.read_end.get(), F_SETFL, O_NONBLOCK);

    const auto deadline = Clock::now() + timeout;
    bool out_open = true;
    bool err_open = true;
    std::optional<ExitStatus> status;
    // Done when the program has ended and both pipes are at end of file (a child of the
    // program could still hold them; the deadline covers that).
    while (!(status && !out_open && !err_open)) {
        if (Clock::now() >= deadline) {
            result.timed_out = true;
            break;
        }
        // poll skips a negative descriptor, which takes finished sources out of the wait.
        pollfd fds[4] = {{out_open ? out.read_end.get() : -1, POLLIN, 0},
                         {err_open ? err.read_end.get() : -1, POLLIN, 0},
                         {to_stdin, POLLOUT, 0},
                         {status ? -1 : child.exit_fd(), POLLIN, 0}};
        if (poll(fds, 4, poll_timeout(deadline)) < 0 && errno != EINTR) break;
        // Any event counts, as a closed pipe may report POLLHUP without POLLIN.
        if (fds[0].revents != 0) out_open = drain_into(out.read_end.get(), result.out);
        if (fds[1].revents != 0) err_open = drain_into(err.read_end.get(), result.err);
        if (fds[2].revents != 0) {
            const ssize_t put =
                write(to_stdin, input.bytes.data() + written, input.bytes.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            // An error such as EPIPE, when the program has closed its input, ends the writing
            // without failing the run.
            if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.bytes.size()) {
                in_pipe->write_end.reset();  // end of file for the program
                to_stdin = -1;
            }
        }
        if (fds[3].revents != 0) status = child.try_reap();
    }
    sigaction(SIGPIPE, &previous, nullptr);
    // There is no status after a deadline or failed poll with the program still running; if it had
    // ended and only its pipes were held open, its real status stands.
    if (!status) {
        child.send_signal(SIGKILL);
        while (!(status = child.try_reap())) {
            pollfd ended{child.exit_fd(), POLLIN, 0};
            poll(&ended, 1, -1);
        }
    }
    result.status = *status;
    return result;
}

}  // namespace briskelm::e2e
