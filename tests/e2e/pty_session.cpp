#include "e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "e2e/vterm_cells.h"

namespace briskelm::e2e {

// libvterm calls back through these; they only record what the terminal was told.
struct PtySessionCallbacks {
    static PtySession& session(void* user) { return *static_cast<PtySession*>(user); }

    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        PtySession& s = session(user);
        switch (prop) {
            case VTERM_PROP_CURSORVISIBLE:
                s.cursor_visible_ = value->boolean != 0;
                break;
            case VTERM_PROP_CURSORBLINK:
                s.cursor_blinking_ = value->boolean != 0;
                break;
            case VTERM_PROP_CURSORSHAPE:
                s.cursor_shape_ =
                    value->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::underline
                    : value->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::bar
                                                                       : CursorShape::block;
                break;
            case VTERM_PROP_ALTSCREEN:
                s.alternate_screen_ = value->boolean != 0;
                break;
            default:
                break;
        }
        return 1;
    }

    static int bell(void* user) {
        ++session(user).bells_;
        return 1;
    }

    // Answers to the program's queries (cursor position, device attributes).
    static void output(const char* bytes, std::size_t length, void* user) {
        session(user).to_program_.append(bytes, length);
    }
};

namespace {

constexpr VTermScreenCallbacks screen_callbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = PtySessionCallbacks::settermprop,
    .bell = PtySessionCallbacks::bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

Command with_terminal_defaults(const Command& command) {
    Command result = command;
    EnvironmentChanges env = {{"TERM", "xterm-256color"},
                              {"LANG", "C.UTF-8"},
                              {"LC_ALL", std::nullopt},  // it would override LANG
                              {"COLORTERM", std::nullopt},
                              // a multiplexer or terminal around the test is not the session's
                              {"TMUX", std::nullopt},
                              {"STY", std::nullopt},
                              {"MLTERM", std::nullopt},
                              {"VTE_VERSION", std::nullopt},
                              {"KONSOLE_VERSION", std::nullopt}};
    for (const auto& [name, value] : command.environment) env[name] = value;
    result.environment = env;
    return result;
}

}  // namespace

void PtySession::VTermDeleter::operator()(VTerm* vt) const {
    vterm_free(vt);
}

PtySession::PtySession(const Command& command, TerminalSize size) : size_(size) {
    vt_.reset(vterm_new(size.rows, size.columns));
    vterm_set_utf8(vt_.get(), 1);
    vterm_output_set_callback(vt_.get(), PtySessionCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_.get());
    // An xterm has an alternate screen: a program that drew there would lose its screen at the
    // end, and the tests must see that as the user would.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    vterm_screen_reset(screen_, 1);

    winsize window{};
    window.ws_row = static_cast<unsigned short>(size.rows);
    window.ws_col = static_cast<unsigned short>(size.columns);
    try {
        child_ = std::make_unique<Child>(
            with_terminal_defaults(command),
            [&] { return forkpty(&master_, nullptr, nullptr, &window); }, [] {});
    } catch (...) {
        if (master_ >= 0) close(master_);
        throw;
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
    child_.reset();
    if (master_ >= 0) close(master_);
}

void PtySession::send(std::string_view bytes) {
    to_program_ += bytes;
    const auto deadline = Clock::now() + 5s;  // far more than any program here needs to read
    write_pending();
    while (!to_program_.empty() && !output_closed_) {
        // The program reads slower than we type: let it write (and so read) meanwhile.
        if (Clock::now() >= deadline) throw std::runtime_error("the program takes no input");
        wait_once(deadline, false);
    }
}

void PtySession::send_signal(int sig) {
    child_->send_signal(sig);
}

void PtySession::resize(TerminalSize size) {
    size_ = size;
    vterm_set_size(vt_.get(), size.rows, size.columns);
    winsize window{};
    window.ws_row = static_cast<unsigned short>(size.rows);
    window.ws_col = static_cast<unsigned short>(size.columns);
    ioctl(master_, TIOCSWINSZ, &window);
}

::testing::AssertionResult PtySession::wait_for(const std::function<bool()>& condition,
                                                Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    take_output();
    while (!condition()) {
        if (output_closed_ || Clock::now() >= deadline) {
            auto failure = ::testing::AssertionFailure();
            if (output_closed_) {
                failure << "the program closed the terminal";
            } else {
                failure << "timed out after " << timeout.count() << " ms";
            }
            return failure << " before the condition held; the screen:\n"
                           << numbered_rows(screen_text());
        }
        wait_once(deadline, false);
    }
    return ::testing::AssertionSuccess();
}

std::optional<ExitStatus> PtySession::exit_status(Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!child_->try_reap()) {
        if (Clock::now() >= deadline) return std::nullopt;
        wait_once(deadline, true);
    }
    // The kernel hands over all the program wrote before it reports the closed slave side.
    take_output();
    return child_->try_reap();
}

void PtySession::wait_once(Clock::time_point deadline, bool until_exit) {
    // The exit descriptor stays readable once the program has ended, so it is watched only
    // while waiting for that end.
    pollfd fds[2] = {{master_, POLLIN, 0}, {until_exit ? child_->exit_fd() : -1, POLLIN, 0}};
    if (!to_program_.empty()) fds[0].events |= POLLOUT;
    if (output_closed_) fds[0].fd = -1;  // a closed slave leaves POLLHUP standing
    const int ready = poll(fds, 2, poll_timeout(deadline));
    if (ready <= 0) return;
    if (fds[0].revents != 0) take_output();
}

void PtySession::take_output() {
    char buffer[4096];
    while (!output_closed_) {
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got > 0) {
            received_.append(buffer, static_cast<std::size_t>(got));
            vterm_input_write(vt_.get(), buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) break;
        output_closed_ = true;  // EIO: every holder of the slave side has closed it
        to_program_.clear();
    }
    write_pending();
}

void PtySession::write_pending() {
    while (!to_program_.empty() && !output_closed_) {
        const ssize_t put = write(master_, to_program_.data(), to_program_.size());
        if (put > 0) {
            to_program_.erase(0, static_cast<std::size_t>(put));
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        break;  // EAGAIN: the program's input queue is full; or the program is gone
    }
}

TerminalCell PtySession::cell(int row, int column) const {
    return vterm_cell(screen_, row, column);
}

std::string PtySession::row_text(int row) const {
    std::string text;
    for (int column = 1; column <= size_.columns; ++column) text += cell(row, column).text;
    return text;
}

std::string PtySession::screen_text() const {
    std::string text;
    for (int row = 1; row <= size_.rows; ++row) text += row_text(row) + "\n";
    return text;
}

Position PtySession::cursor() const {
    return vterm_cursor(vt_.get());
}

}  // namespace briskelm::e2e
