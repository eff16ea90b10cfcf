/*
 * Runs a program on the slave side of a pseudo-terminal and plays the terminal on the master side.
 * Output read from the master goes through take_output into libvterm, whose screen and state then
 * answer the cell and cursor queries. The emulator moves forward only while send, wait_for or
 * wait_exit runs, so the queries show the output taken in so far, not what still waits in the
 * descriptor. The wait status is kept once the child is reaped, and the destructor relies on it.
 */
#include "bench/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace briskelm::bench {

// libvterm calls back with plain function pointers; the user pointer carries the PtyProgram, and
// friendship opens its private members.
struct PtyProgramCallbacks {
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            static_cast<PtyProgram*>(user)->cursor_visible_ = value->boolean != 0;
        }
        return 1;
    }
    static void output(const char* bytes, std::size_t length, void* user) {
        static_cast<PtyProgram*>(user)->answers_.append(bytes, length);
    }
};

namespace {

// libvterm keeps the pointer to this table rather than a copy, so it has static storage.
constexpr VTermScreenCallbacks screen_callbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = PtyProgramCallbacks::settermprop,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

// Rounded up for poll: 2.3 ms left gives 3, where rounding down would make the last fraction of a
// millisecond a busy loop. A deadline already passed gives 0, never a negative number, which poll
// takes as no time limit.
int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

void PtyProgram::VTermDeleter::operator()(VTerm* vt) const {
    vterm_free(vt);
}

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& directory, int rows,
                       int columns) {
    vt_.reset(vterm_new(rows, columns));
    vterm_set_utf8(vt_.get(), 1);
    vterm_output_set_callback(vt_.get(), PtyProgramCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    // The callbacks are in place before the reset, so properties it announces reach them.
    vterm_screen_reset(screen_, 1);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    winsize window{};
    window.ws_row = static_cast<unsigned short>(rows);
    window.ws_col = static_cast<unsigned short>(columns);
    pid_ = forkpty(&master_, nullptr, nullptr, &window);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    // The child leaves through _exit, so it runs none of the parent's exit handlers and flushes no
    // copied stdio buffers.
    if (pid_ == 0) {
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("COLORTERM");
        execvp(args[0], args.data());
        _exit(127);
    }
    // take_output reads until EAGAIN; on a blocking descriptor it would hang once the output ran
    // dry.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
    // A status means the child is already reaped, and its pid may belong to another process by
    // now.
    if (!status_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        int status;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (master_ >= 0) close(master_);
}

void PtyProgram::send(std::string_view bytes) {
    std::string pending(bytes);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!pending.empty() && !closed_ && Clock::now() < deadline) {
        // A write may take only part: if 10 of 16 bytes go, the last 6 are tried again.
        const ssize_t put = write(master_, pending.data(), pending.size());
        if (put > 0) {
            pending.erase(0, static_cast<std::size_t>(put));
            continue;
        }
        // The program's input queue is full: let it write (and so read) meanwhile.
        pollfd fd{master_, POLLIN | POLLOUT, 0};
        poll(&fd, 1, milliseconds_until(deadline));
        take_output();
    }
}

bool PtyProgram::take_output() {
    char buffer[8192];
    while (!closed_) {
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got > 0) {
            bytes_received_ += static_cast<std::size_t>(got);
            vterm_input_write(vt_.get(), buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) break;
        closed_ = true;  // EIO: the program has closed the terminal
    }
    // Replies gathered by the output callback during the reads above; whatever is not accepted
    // stays for the next call.
    if (!answers_.empty() && !closed_) {
        const ssize_t put = write(master_, answers_.data(), answers_.size());
        if (put > 0) answers_.erase(0, static_cast<std::size_t>(put));
    }
    return !closed_;
}

bool PtyProgram::wait_for(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    take_output();
    // The condition is tested before closed_, so a program's last output can still satisfy it.
    while (!condition()) {
        if (closed_ || Clock::now() >= deadline) return false;
        pollfd fd{master_, POLLIN, 0};
        poll(&fd, 1, milliseconds_until(deadline));
        take_output();
    }
    return true;
}

std::optional<int> PtyProgram::wait_exit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            break;
        }
        if (Clock::now() >= deadline) break;
        // poll ignores a descriptor of -1 and just sleeps; a hung-up master would return at once
        // and spin the loop.
        pollfd fd{closed_ ? -1 : master_, POLLIN, 0};
        poll(&fd, 1, std::min(milliseconds_until(deadline), 10));  // the end has no descriptor
        take_output();
    }
    // Picks up what the program wrote just before it ended.
    take_output();
    return status_;
}

char32_t PtyProgram::cell(int row, int column) const {
    VTermScreenCell c{};
    // libvterm counts from 0: cell(8, 21) reads row 7, column 20.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c.chars[0];
}

int PtyProgram::cursor_row() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos.row + 1;
}

int PtyProgram::cursor_column() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos.col + 1;
}

}  // namespace briskelm::bench
