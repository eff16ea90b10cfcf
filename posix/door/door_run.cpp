#include "posix/door/door_run.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "posix/door/child_exit.h"
#include "posix/door/door_process.h"
#include "posix/door/door_wait.h"
#include "posix/door/pseudo_terminal.h"
#include "posix/interrupted_call.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_block.h"
#include "posix/job_control/signal_flags.h"
#include "posix/tty/terminal.h"
#include "terminal/door_translation.h"

namespace briskelm {
namespace {

using SteadyClock = std::chrono::steady_clock;

// What the restore string gives back after a door, besides plain colours and auto-wrap: the
// whole screen as the scrolling region, the cursor where the door left it, and shown.
constexpr std::string_view after_door_reset =
    "\x1b"
    "7\x1b[r\x1b"
    "8\x1b[?25h";

// The keys typed ahead that the relay holds for a door that is not reading; past this the
// keyboard is not read until the door takes some.
constexpr std::size_t most_keys_held = std::size_t{64} * 1024;
// The most read from either terminal at a time.
constexpr std::size_t read_size = std::size_t{64} * 1024;
// How long the door's terminal is still read once the door has ended: what it wrote last is
// shown, and whatever it left running cannot hold the run.
constexpr std::chrono::milliseconds output_after_the_end{500};

std::chrono::milliseconds since(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

// The relay between the user's terminal and the door's, until the door ends or the run must.
class Relay {
public:
    Relay(Terminal& terminal, PseudoTerminal& door_terminal, pid_t door, bool translate)
        : terminal_(terminal),
          door_terminal_(door_terminal),
          door_(door),
          translate_(translate),
          keyboard_(terminal.input_fd()) {}

    // True when the door has ended (not yet collected); false when a termination came first.
    bool run() {
        for (;;) {
            bool take_again = false;
            {
                const SignalBlock held(door_wait_signals());
                if (signal_flags::termination_signal != 0) return false;
                take_flags(take_again);
                if (ended_ && !door_output_open()) return true;
                if (!take_again) wait(held);
            }
            // With no signal held off: in the background this stops the run until fg, and a
            // termination must still end that stop.
            if (take_again) {
                (void)terminal_.take_again();
                continue;
            }
            move_bytes();
        }
    }

private:
    bool door_output_open() const { return door_terminal_.master() >= 0 && !master_closed_; }

    void take_flags(bool& take_again) {
        if (signal_flags::take_continued()) take_again = true;
        if (signal_flags::take_resized()) {
            if (const auto size = terminal_.size()) door_terminal_.resize(*size);
        }
        // SIGINT can only come from outside (the keyboard is raw): it goes on to the door.
        if (signal_flags::interrupt_requested != 0) {
            signal_flags::interrupt_requested = 0;
            (void)::kill(-door_, SIGINT);
        }
        if (!ended_ && (take_child_exited() || !door_output_open())) {
            ended_ = door_has_ended(door_);
            if (ended_) ended_at_ = SteadyClock::now();
        }
        // What the door left running may go on writing: its output is shown for a moment only.
        if (ended_ && SteadyClock::now() - ended_at_ > output_after_the_end) master_closed_ = true;
    }

    // One wait for the keyboard, the door's output, or room for held keys; once the door has
    // ended, only a look at what its output still holds.
    void wait(const SignalBlock& held) {
        count_ = 0;
        const bool keys_wanted = keyboard_ >= 0 && held_keys_.size() < most_keys_held && !ended_;
        if (keys_wanted) fds_[count_++] = {keyboard_, POLLIN, 0};
        keyboard_at_ = keys_wanted ? 0 : -1;
        master_at_ = -1;
        if (door_output_open()) {
            master_at_ = static_cast<int>(count_);
            const short events = held_keys_.empty() || ended_ ? POLLIN : POLLIN | POLLOUT;
            fds_[count_++] = {door_terminal_.master(), events, 0};
        }
        const timespec at_once{0, 0};
        const int ready =
            ::ppoll(fds_.data(), count_, ended_ ? &at_once : nullptr, &wake_mask(held));
        if (ready == 0 && ended_) master_closed_ = true;  // the door's last bytes are shown
        if (ready <= 0) {
            count_ = 0;  // a signal, or nothing: the flags are looked at again
        }
    }

    void move_bytes() {
        if (count_ == 0) return;
        if (master_at_ >= 0) {
            const short got = fds_[static_cast<std::size_t>(master_at_)].revents;
            if ((got & (POLLIN | POLLHUP | POLLERR)) != 0) show_door_output();
            if ((got & POLLOUT) != 0) send_held_keys();
        }
        if (keyboard_at_ >= 0 && (fds_[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            read_keys();
        }
    }

    // One read of what the door's output holds, shown at once: the user's terminal is kept
    // fed in the pieces the door's terminal gives, which keeps the two in step (measured: the
    // same throughput as a straight run, where gathering 64 KiB before each write cost 15 %).
    void show_door_output() {
        const ssize_t got = ::read(door_terminal_.master(), buffer_.data(), buffer_.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got <= 0) {  // EIO: no process holds the door's terminal any more
            master_closed_ = true;
            return;
        }
        const std::string_view bytes(buffer_.data(), static_cast<std::size_t>(got));
        if (!translate_) {
            (void)terminal_.write(bytes);
            return;
        }
        shown_.clear();
        output_translator_.translate(bytes, shown_);
        (void)terminal_.write(shown_);
    }

    void read_keys() {
        const ssize_t got = ::read(keyboard_, buffer_.data(), buffer_.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got <= 0) {  // the user's terminal is gone: its hang-up comes as SIGHUP
            keyboard_ = -1;
            return;
        }
        const std::string_view bytes(buffer_.data(), static_cast<std::size_t>(got));
        if (translate_) {
            key_translator_.translate(bytes, held_keys_);
        } else {
            held_keys_.append(bytes);
        }
        send_held_keys();
    }

    void send_held_keys() {
        if (held_keys_.empty() || !door_output_open()) return;
        const ssize_t sent = retry_interrupted(
            [&] { return ::write(door_terminal_.master(), held_keys_.data(), held_keys_.size()); });
        if (sent > 0) held_keys_.erase(0, static_cast<std::size_t>(sent));
    }

    Terminal& terminal_;
    PseudoTerminal& door_terminal_;
    pid_t door_;
    bool translate_;
    int keyboard_;
    bool master_closed_ = false;
    bool ended_ = false;
    SteadyClock::time_point ended_at_{};
    DoorOutputTranslator output_translator_;
    TypedKeyTranslator key_translator_;
    std::string held_keys_;
    std::string shown_;
    std::array<char, read_size> buffer_{};
    std::array<pollfd, 2> fds_{};
    nfds_t count_ = 0;
    int keyboard_at_ = -1;
    int master_at_ = -1;
};

}  // namespace

DoorRun run_door_on_own_terminal(const std::vector<std::string>& command, bool translate) {
    DoorRun result;
    // The door's terminal starts in the modes the user's had before anything took it.
    termios user_modes{};
    const bool have_modes =
        retry_interrupted([&] { return ::tcgetattr(STDIN_FILENO, &user_modes); }) == 0;

    Terminal terminal(choose_terminal_descriptors());  // raw mode; put back on every ending
    if (const int error = terminal.setup_error(); error != 0) {
        result.terminal_error = error;
        return result;
    }
    terminal.set_cursor_shape_reset(after_door_reset);
    const ChildExitWatch child_exit;
    PseudoTerminal door_terminal(have_modes ? &user_modes : nullptr, terminal.size());
    if (!door_terminal.is_open()) {
        result.terminal_error = door_terminal.error();
        return result;
    }
    const auto start = SteadyClock::now();
    const DoorProcess door = start_door(command, door_terminal.door_side());
    door_terminal.close_door_side();
    if (door.pid < 0) {
        result.start_error = door.exec_error;
        return result;
    }
    Relay relay(terminal, door_terminal, door.pid, translate);
    if (relay.run()) {
        // What the door left behind in its process group ends with its terminal.
        (void)::kill(-door.pid, SIGHUP);
        result.wait_status = collect_door(door.pid);
    } else {
        result.termination_signal = static_cast<int>(signal_flags::termination_signal);
        door_terminal.hang_up();
        result.wait_status = end_door(door.pid, true);
    }
    result.ran = since(start);
    terminal.put_back();
    return result;
}

DoorRun run_door_on_standard_handles(const std::vector<std::string>& command) {
    DoorRun result;
    const SignalGuard signals;
    const ChildExitWatch child_exit;
    const auto start = SteadyClock::now();
    const DoorProcess door = start_door(command, -1);
    if (door.pid < 0) {
        result.start_error = door.exec_error;
        return result;
    }
    for (;;) {
        const SignalBlock held(door_wait_signals());
        if (signal_flags::termination_signal != 0) {
            result.termination_signal = static_cast<int>(signal_flags::termination_signal);
            result.wait_status = end_door(door.pid, false);
            break;
        }
        // A SIGINT from the keyboard reached the door as well; one from outside is the run's.
        signal_flags::interrupt_requested = 0;
        (void)take_child_exited();
        if (door_has_ended(door.pid)) {
            result.wait_status = collect_door(door.pid);
            break;
        }
        (void)::ppoll(nullptr, 0, nullptr, &wake_mask(held));
    }
    result.ran = since(start);
    return result;
}

}  // namespace briskelm
