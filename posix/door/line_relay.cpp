#include "posix/door/line_relay.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "core/endings.h"
#include "posix/descriptor_write.h"
#include "posix/door/door_process.h"
#include "posix/door/door_wait.h"
#include "posix/door/loopback_line.h"
#include "posix/door/pseudo_terminal.h"
#include "posix/door/telnet_caller.h"
#include "posix/inputs/input_wait.h"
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
// How soon keys that the door would not take are offered again, and a door that has ended is
// looked at once more for what its line still holds.
constexpr milliseconds another_look{10};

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
        const auto repaint = [this] { take_terminal_again(); };
        for (;;) {
            look_at_the_door();
            const auto now = SteadyClock::now();
            if (!lost_at_ && hang_up_at_ && now >= *hang_up_at_) lose_carrier(now);
            if (ended_ && (lost_at_ || (drained_ && output_.empty()))) return End::door_ended;
            if (lost_at_ && now >= *lost_at_ + grace_) {
                return terminating_ ? End::terminated : End::carrier_grace_over;
            }
            if (terminating_) {
                wait_for_the_door(*lost_at_ + grace_);
                continue;
            }
            const bool keys_wanted =
                keyboard_ >= 0 && held_keys_.size() < most_keys_held && !ended_ && !lost_at_;
            const bool output_wanted = door_open() && output_.size() < most_output_held;
            InputWait woke = InputWait::timed_out;
            try {
                woke =
                    wait_for_input(keys_wanted ? keyboard_ : -1, deadline(now), repaint,
                                   {output_wanted ? door_.fd() : -1, &signal_flags::child_changed});
            } catch (const SignalEnding&) {
                // A termination loses the door's line as a carrier loss does, and gives the
                // door the short time a hang-up gives it.
                terminating_ = true;
                grace_ = hang_up_grace;
                lose_carrier(SteadyClock::now());
                continue;
            }
            if (woke == InputWait::break_requested) {
                // SIGINT can only come from outside (the keyboard is raw): it goes on to the door.
                (void)::kill(-pid_, SIGINT);
                continue;
            }
            if (woke == InputWait::readable) read_keys();
            // Nothing more from a door that has ended, when its line was asked for more: its
            // last bytes are read.
            if (woke == InputWait::timed_out && ended_ && (output_wanted || !door_open())) {
                drained_ = true;
            }
            if (output_wanted) read_door_output();
            show_door_output();
            send_held_keys();
        }
    }

    // When the carrier was lost, if it was.
    std::optional<SteadyClock::time_point> lost_at() const { return lost_at_; }
    bool terminating() const { return terminating_; }

private:
    bool door_open() const { return door_.fd() >= 0 && !door_closed_; }

    void lose_carrier(SteadyClock::time_point now) {
        if (lost_at_) return;
        lost_at_ = now;
        door_.hang_up();
        // What was on its way over the line is lost with it.
        output_.clear();
        held_keys_.clear();
    }

    // After SIGCONT, or when the terminal was let go: raw mode again, and the door's window the
    // user's size, which may have changed meanwhile; after a resize only the size. Called
    // inside the wait, which goes on: a telnet door's NAWS is sent from here.
    void take_terminal_again() {
        user_.take_again();
        if (const auto size = user_.size()) door_.resize(*size, held_keys_);
        send_held_keys();
    }

    // The flag is cleared even once the door is known to have ended: its SIGCHLD may come after
    // the end of its line told first, and a flag left set would end every wait at once.
    void look_at_the_door() {
        const bool changed = signal_flags::child_changed != 0;
        signal_flags::child_changed = 0;
        if (!ended_ && (changed || !door_open())) ended_ = door_has_ended(pid_);
    }

    // A run told to end waits for nothing but the door's end, until deadline: SIGCHLD held off
    // from the look to the wait, so that the end cannot slip between.
    void wait_for_the_door(SteadyClock::time_point deadline) {
        const SignalBlock held(held_signals());
        if (signal_flags::child_changed != 0 || door_has_ended(pid_)) return;
        const auto left = std::chrono::duration_cast<nanoseconds>(deadline - SteadyClock::now());
        if (left <= nanoseconds(0)) return;
        const timespec timeout{static_cast<time_t>(left.count() / 1'000'000'000),
                               static_cast<long>(left.count() % 1'000'000'000)};
        (void)::ppoll(nullptr, 0, &timeout, &wake_mask(held));
    }

    // When the wait must end: the next paced byte, the carrier's loss or the end of its grace,
    // another try at keys the door would not take, a last look at a door that has ended; none
    // for no limit.
    std::optional<SteadyClock::time_point> deadline(SteadyClock::time_point now) const {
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
        if (!held_keys_.empty() || (ended_ && output_.empty())) sooner(now + another_look);
        return until;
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
        std::string_view text = bytes;
        if (TelnetCaller* telnet = door_.telnet()) {
            telnet_text_.clear();
            telnet->from_door(bytes, telnet_text_, held_keys_);  // its answers to the door
            text = telnet_text_;
        }
        if (translate_) {
            text_.clear();
            output_translator_.translate(text, text_);
            user_.show(text_);
        } else {
            user_.show(text);
        }
        output_.erase(0, going);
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
};

}  // namespace

LineRun run_door_on_line(const std::vector<std::string>& command, const std::string& task,
                         const DoorLine& line) {
    LineRun result;
    const bool on_terminal = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
    // The door's terminal starts in the modes the user's had before anything took it.
    termios user_modes{};
    const bool have_modes = on_terminal && retry_interrupted([&] {
                                               return ::tcgetattr(STDIN_FILENO, &user_modes);
                                           }) == 0;

    UserSide user(on_terminal);  // raw mode and the signal handlers; put back on every ending
    if (const int error = user.setup_error(); error != 0) {
        result.run.terminal_error = error;
        return result;
    }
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
        result.run.terminal_error = line_error;
        return result;
    }
    const auto start = SteadyClock::now();
    const DoorProcess door = socket
                                 ? start_door(command, task, -1, {socket->door_end(), line.handle})
                                 : start_door(command, task, door_terminal->door_side());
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
