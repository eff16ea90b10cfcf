#include "posix/door/line_relay.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "posix/descriptor_write.h"
#include "posix/door/child_exit.h"
#include "posix/door/door_process.h"
#include "posix/door/door_wait.h"
#include "posix/door/loopback_line.h"
#include "posix/door/pseudo_terminal.h"
#include "posix/door/telnet_caller.h"
#include "posix/interrupted_call.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_block.h"
#include "posix/job_control/signal_flags.h"
#include "posix/tty/terminal.h"
#include "terminal/door_translation.h"
#include "terminal/line_pacing.h"

namespace briskelm {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// What the restore string gives back after a door: the whole screen as the scrolling region,
// the cursor where the door left it, and shown.
constexpr std::string_view after_door_reset =
    "\x1b"
    "7\x1b[r\x1b"
    "8\x1b[?25h";

// The door's output read ahead of the pace it is shown at, and the keys held for a door that is
// not reading: past these the line, or the keyboard, is not read until some has gone.
constexpr std::size_t most_output_held = std::size_t{64} * 1024;
constexpr std::size_t most_keys_held = std::size_t{64} * 1024;

milliseconds between(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration_cast<milliseconds>(to - from);
}

// The user's side: the terminal taken in raw mode, or the redirected standard handles.
class UserSide {
public:
    explicit UserSide(bool on_terminal) {
        if (on_terminal) {
            terminal_ = std::make_unique<Terminal>(choose_terminal_descriptors());
            terminal_->set_cursor_shape_reset(after_door_reset);
        } else {
            signals_ = std::make_unique<SignalGuard>();
        }
    }
    int setup_error() const { return terminal_ ? terminal_->setup_error() : 0; }
    int keyboard() const { return terminal_ ? terminal_->input_fd() : STDIN_FILENO; }
    std::optional<TerminalSize> size() const {
        return terminal_ ? terminal_->size() : std::nullopt;
    }
    void show(std::string_view bytes) {
        if (terminal_) {
            (void)terminal_->write(bytes);
        } else {
            (void)write_all(STDOUT_FILENO, bytes);
        }
    }
    void take_again() {
        if (terminal_) (void)terminal_->take_again();
    }
    void put_back() {
        if (terminal_) terminal_->put_back();
    }

private:
    std::unique_ptr<Terminal> terminal_;
    std::unique_ptr<SignalGuard> signals_;
};

// The door's side of the relay: its own terminal's master, or the run's end of the socket.
class DoorSide {
public:
    DoorSide(PseudoTerminal* door_terminal, LoopbackLine* socket, TelnetCaller* telnet)
        : door_terminal_(door_terminal), socket_(socket), telnet_(telnet) {}
    int fd() const { return door_terminal_ ? door_terminal_->master() : socket_->own_end(); }
    TelnetCaller* telnet() const { return telnet_; }
    void resize(TerminalSize size, std::string& to_door) const {
        if (door_terminal_) door_terminal_->resize(size);
        if (telnet_) telnet_->resized(size, to_door);
    }
    // The carrier lost: the door's terminal hung up (SIGHUP to its session), or the socket
    // closed (the door reads its end).
    void hang_up() const {
        if (door_terminal_) door_terminal_->hang_up();
        if (socket_) socket_->hang_up();
    }

private:
    PseudoTerminal* door_terminal_;
    LoopbackLine* socket_;
    TelnetCaller* telnet_;
};

class LineRelay {
public:
    // terminated: the run was told to end, and the door did not end within hang_up_grace of
    // its line's loss.
    enum class End { door_ended, carrier_grace_over, terminated };

    LineRelay(UserSide& user, const DoorSide& door, pid_t pid, const DoorLine& line,
              SteadyClock::time_point start)
        : user_(user),
          door_(door),
          pid_(pid),
          translate_(line.translate),
          keyboard_(user.keyboard()) {
        if (line.baud) pacer_.emplace(*line.baud);
        if (line.hang_up_after) hang_up_at_ = start + *line.hang_up_after;
    }

    End run() {
        for (;;) {
            bool take_again = false;
            {
                const SignalBlock held(door_wait_signals());
                const auto now = SteadyClock::now();
                // A termination loses the door's line as a carrier loss does, and gives the
                // door the short time a hang-up gives it.
                if (signal_flags::termination_signal != 0 && !terminating_) {
                    terminating_ = true;
                    lose_carrier(now);
                    grace_ = hang_up_grace;
                }
                take_flags(take_again);
                if (!lost_at_ && hang_up_at_ && now >= *hang_up_at_) lose_carrier(now);
                if (ended_ && (lost_at_ || (drained_ && output_.empty()))) return End::door_ended;
                if (lost_at_ && now >= *lost_at_ + grace_) {
                    return terminating_ ? End::terminated : End::carrier_grace_over;
                }
                if (!take_again) wait(held, now);
            }
            if (take_again) {
                user_.take_again();
                continue;
            }
            move_bytes();
        }
    }

    // When the carrier was lost, if it was.
    std::optional<SteadyClock::time_point> lost_at() const { return lost_at_; }
    bool terminating() const { return terminating_; }

    void lose_carrier(SteadyClock::time_point now) {
        if (lost_at_) return;
        lost_at_ = now;
        door_.hang_up();
        // What was on its way over the line is lost with it.
        output_.clear();
        held_keys_.clear();
    }

private:
    bool door_open() const { return door_.fd() >= 0 && !door_closed_; }

    void take_flags(bool& take_again) {
        if (signal_flags::take_continued()) take_again = true;
        if (signal_flags::take_resized()) {
            if (const auto size = user_.size()) door_.resize(*size, held_keys_);
        }
        // SIGINT can only come from outside (the keyboard is raw): it goes on to the door.
        if (signal_flags::interrupt_requested != 0) {
            signal_flags::interrupt_requested = 0;
            (void)::kill(-pid_, SIGINT);
        }
        if (!ended_ && (take_child_exited() || !door_open())) ended_ = door_has_ended(pid_);
    }

    // How long the wait may last: until the next paced byte, the carrier's loss or the end of
    // its grace; none for no limit.
    std::optional<nanoseconds> wait_limit(SteadyClock::time_point now) const {
        std::optional<SteadyClock::time_point> until;
        const auto sooner = [&](SteadyClock::time_point at) {
            if (!until || at < *until) until = at;
        };
        if (pacer_ && !output_.empty()) {
            sooner(SteadyClock::time_point(
                std::chrono::duration_cast<SteadyClock::duration>(pacer_->next_byte_at())));
        }
        if (hang_up_at_ && !lost_at_) sooner(*hang_up_at_);
        if (lost_at_) sooner(*lost_at_ + grace_);
        if (ended_ && output_.empty()) sooner(now);  // only a look at what the line still holds
        if (!until) return std::nullopt;
        return *until > now ? *until - now : nanoseconds(0);
    }

    void wait(const SignalBlock& held, SteadyClock::time_point now) {
        count_ = 0;
        keyboard_at_ = -1;
        door_at_ = -1;
        door_read_asked_ = false;
        const bool keys_wanted =
            keyboard_ >= 0 && held_keys_.size() < most_keys_held && !ended_ && !lost_at_;
        if (keys_wanted) {
            keyboard_at_ = static_cast<int>(count_);
            fds_[count_++] = {keyboard_, POLLIN, 0};
        }
        if (door_open()) {
            short events = output_.size() < most_output_held ? POLLIN : 0;
            door_read_asked_ = events != 0;
            if (!held_keys_.empty() && !ended_) events |= POLLOUT;
            if (events != 0) {
                door_at_ = static_cast<int>(count_);
                fds_[count_++] = {door_.fd(), events, 0};
            }
        }
        const std::optional<nanoseconds> limit = wait_limit(now);
        timespec timeout{};
        if (limit) {
            timeout.tv_sec = static_cast<time_t>(limit->count() / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(limit->count() % 1'000'000'000);
        }
        const int ready =
            ::ppoll(fds_.data(), count_, limit ? &timeout : nullptr, &wake_mask(held));
        // Nothing more from a door that has ended, when its line was asked for more: its last
        // bytes are read.
        if (ready == 0 && ended_ && (door_read_asked_ || !door_open())) drained_ = true;
        if (ready <= 0) count_ = 0;
    }

    void move_bytes() {
        if (door_at_ >= 0 && count_ > 0) {
            const short got = fds_[static_cast<std::size_t>(door_at_)].revents;
            if ((got & (POLLIN | POLLHUP | POLLERR)) != 0) read_door_output();
            if ((got & POLLOUT) != 0) send_held_keys();
        }
        if (keyboard_at_ >= 0 && count_ > 0 &&
            (fds_[static_cast<std::size_t>(keyboard_at_)].revents & (POLLIN | POLLHUP | POLLERR)) !=
                0) {
            read_keys();
        }
        show_door_output();
    }

    void read_door_output() {
        const std::size_t room = most_output_held - output_.size();
        const ssize_t got = ::read(door_.fd(), buffer_.data(), std::min(room, buffer_.size()));
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got <= 0) {  // EIO from a terminal no process holds; the socket's end
            door_closed_ = true;
            return;
        }
        output_.append(buffer_.data(), static_cast<std::size_t>(got));
    }

    // The door's output that the line's pace lets through now, shown.
    void show_door_output() {
        if (output_.empty()) return;
        const std::size_t going =
            pacer_ ? pacer_->take(SteadyClock::now().time_since_epoch(), output_.size())
                   : output_.size();
        if (going == 0) return;
        const std::string_view bytes(output_.data(), going);
        text_.clear();
        std::string_view text = bytes;
        if (TelnetCaller* telnet = door_.telnet()) {
            telnet->from_door(bytes, telnet_text_, held_keys_);
            text = telnet_text_;
        }
        if (translate_) {
            output_translator_.translate(text, text_);
            user_.show(text_);
        } else {
            user_.show(text);
        }
        telnet_text_.clear();
        output_.erase(0, going);
        send_held_keys();  // the answers to the door's negotiation
    }

    void read_keys() {
        const ssize_t got = ::read(keyboard_, buffer_.data(), buffer_.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got <=
            0) {  // the user's terminal is gone (its hang-up comes as SIGHUP), or input ended
            keyboard_ = -1;
            return;
        }
        std::string_view keys(buffer_.data(), static_cast<std::size_t>(got));
        std::string translated;
        if (translate_) {
            key_translator_.translate(keys, translated);
            keys = translated;
        }
        if (TelnetCaller* telnet = door_.telnet()) {
            telnet->typed(keys, held_keys_);
        } else {
            held_keys_.append(keys);
        }
        send_held_keys();
    }

    // A write that fails (the door has closed its end) sends nothing; SIGPIPE is ignored by the
    // run's signal handling.
    void send_held_keys() {
        if (held_keys_.empty() || !door_open()) return;
        const ssize_t sent = retry_interrupted(
            [&] { return ::write(door_.fd(), held_keys_.data(), held_keys_.size()); });
        if (sent > 0) held_keys_.erase(0, static_cast<std::size_t>(sent));
    }

    UserSide& user_;
    const DoorSide& door_;
    pid_t pid_;
    bool translate_;
    int keyboard_;
    std::optional<LinePacer> pacer_;
    std::optional<SteadyClock::time_point> hang_up_at_;
    std::optional<SteadyClock::time_point> lost_at_;
    bool terminating_ = false;
    // How long the door may go on without its line before it is ended.
    std::chrono::milliseconds grace_ = carrier_loss_grace;
    bool door_closed_ = false;
    bool ended_ = false;
    bool drained_ = false;
    DoorOutputTranslator output_translator_;
    TypedKeyTranslator key_translator_;
    std::string output_;     // read from the door, not yet shown
    std::string held_keys_;  // for the door, not yet sent
    std::string telnet_text_;
    std::string text_;
    std::array<char, std::size_t{16} * 1024> buffer_{};
    std::array<pollfd, 2> fds_{};
    nfds_t count_ = 0;
    int keyboard_at_ = -1;
    int door_at_ = -1;
    bool door_read_asked_ = false;
};

}  // namespace

LineRun run_door_on_line(const std::vector<std::string>& command, const DoorLine& line) {
    LineRun result;
    const bool on_terminal = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
    // The door's terminal starts in the modes the user's had before anything took it.
    termios user_modes{};
    const bool have_modes = on_terminal && retry_interrupted([&] {
                                               return ::tcgetattr(STDIN_FILENO, &user_modes);
                                           }) == 0;

    UserSide user(on_terminal);  // raw mode and the signal handlers; put back on every ending
    if (const int error = user.setup_error(); error != 0) {
        result.run.start_error = error;
        return result;
    }
    const ChildExitWatch child_exit;
    std::optional<PseudoTerminal> door_terminal;
    std::optional<LoopbackLine> socket;
    std::optional<TelnetCaller> telnet;
    int line_error = 0;
    if (line.kind == DoorLine::Kind::pseudo_terminal) {
        door_terminal.emplace(have_modes ? &user_modes : nullptr, user.size());
        if (!door_terminal->is_open()) line_error = door_terminal->error();
    } else {
        socket.emplace();
        if (!socket->is_open()) line_error = socket->error();
        if (line.kind == DoorLine::Kind::telnet) {
            telnet.emplace(line.terminal_type, user.size().value_or(TerminalSize{}));
        }
    }
    if (line_error != 0) {
        result.run.start_error = line_error;
        return result;
    }
    const auto start = SteadyClock::now();
    const DoorProcess door = socket ? start_door(command, -1, {socket->door_end(), line.handle})
                                    : start_door(command, door_terminal->door_side());
    if (door_terminal) door_terminal->close_door_side();
    if (socket) socket->close_door_end();
    if (door.pid < 0) {
        result.run.start_error = door.exec_error;
        return result;
    }
    const DoorSide door_side(door_terminal ? &*door_terminal : nullptr, socket ? &*socket : nullptr,
                             telnet ? &*telnet : nullptr);
    LineRelay relay(user, door_side, door.pid, line, start);
    const LineRelay::End end = relay.run();
    if (relay.terminating()) {
        result.run.termination_signal = static_cast<int>(signal_flags::termination_signal);
    }
    if (end == LineRelay::End::door_ended) {
        // What the door left behind in its process group ends with its line.
        (void)::kill(-door.pid, SIGHUP);
        result.run.wait_status = collect_door(door.pid);
    } else {
        // A termination, or a door that went on too long without its carrier: ended as a
        // termination ends a door, SIGHUP and then SIGKILL.
        result.carrier.ended_by_run = end == LineRelay::End::carrier_grace_over;
        result.run.wait_status = end_door(door.pid, true);
    }
    const auto ended = SteadyClock::now();
    if (const auto lost = relay.lost_at()) {
        result.carrier.lost = true;
        result.carrier.after = between(start, *lost);
        result.carrier.door_took = between(*lost, ended);
    }
    result.run.ran = between(start, ended);
    user.put_back();
    return result;
}

}  // namespace briskelm
