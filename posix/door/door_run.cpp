#include "posix/door/door_run.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "core/endings.h"
#include "posix/door/door_process.h"
#include "posix/door/door_wait.h"
#include "posix/door/pseudo_terminal.h"
#include "posix/inputs/input_wait.h"
#include "posix/interrupted_call.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_flags.h"
#include "posix/tty/terminal.h"
#include "terminal/door_translation.h"

namespace briskelm {
namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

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
// How often keys that the door's terminal would not take are offered again.
constexpr auto held_keys_retry = 10ms;
// How long the door's terminal is still read once the door has ended: what it wrote last is
// shown, and whatever it left running cannot hold the run.
constexpr std::chrono::milliseconds output_after_the_end{500};

std::chrono::milliseconds since(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

// The relay between the user's terminal and the door's, until the door ends or the run must.
// It waits where the drop files' part waits for keys (wait_for_input), so that the run's signals
// are acted on as they are there: a stop is made, the terminal taken again after SIGCONT, a
// termination thrown; the door's output and the end of the door (SIGCHLD) wake it too.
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
        const auto repaint = [this] { take_terminal_again(); };
        for (;;) {
            look_at_the_door();
            if (ended_ && !door_output_open()) return true;
            const bool keys_wanted =
                keyboard_ >= 0 && held_keys_.size() < most_keys_held && !ended_;
            std::optional<SteadyClock::time_point> deadline;
            if (ended_ || !held_keys_.empty()) deadline = SteadyClock::now() + held_keys_retry;
            InputWait woke = InputWait::timed_out;
            try {
                woke = wait_for_input(keys_wanted ? keyboard_ : -1, deadline, repaint,
                                      {door_output_open() ? door_terminal_.master() : -1,
                                       &signal_flags::child_changed});
            } catch (const SignalEnding&) {
                return false;
            }
            if (woke == InputWait::break_requested) {
                // SIGINT can only come from outside (the keyboard is raw): it goes on to the door.
                (void)::kill(-door_, SIGINT);
                continue;
            }
            // Keys go on to the door first, at once; the door's output is read when it woke the
            // wait (a wait with both ready comes back for it at once).
            if (woke == InputWait::readable) read_keys();
            send_held_keys();
            if (woke != InputWait::readable && door_output_open()) {
                show_door_output(woke == InputWait::timed_out && ended_);
            }
        }
    }

private:
    bool door_output_open() const { return door_terminal_.master() >= 0 && !master_closed_; }

    // After SIGCONT, or when the terminal was let go: raw mode again, and the door's window the
    // user's size, which may have changed meanwhile; after a resize only the size.
    void take_terminal_again() {
        (void)terminal_.take_again();
        if (const auto size = terminal_.size()) door_terminal_.resize(*size);
    }

    void look_at_the_door() {
        if (!ended_ && (signal_flags::child_changed != 0 || !door_output_open())) {
            signal_flags::child_changed = 0;
            ended_ = door_has_ended(door_);
            if (ended_) ended_at_ = SteadyClock::now();
        }
        // What the door left running may go on writing: its output is shown for a moment only.
        if (ended_ && SteadyClock::now() - ended_at_ > output_after_the_end) master_closed_ = true;
    }

    // One read of what the door's output holds, shown at once: the user's terminal is kept fed
    // in the pieces the door's terminal gives, which keeps the two in step (measured: the same
    // throughput as a straight run, where gathering 64 KiB before each write cost 15 %). Once
    // the door has ended, a wait that found nothing more means its last bytes are shown.
    void show_door_output(bool nothing_more) {
        if (nothing_more) {
            master_closed_ = true;
            return;
        }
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
};

}  // namespace

DoorRun run_door_on_own_terminal(const std::vector<std::string>& command, const std::string& task,
                                 bool translate) {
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
    PseudoTerminal door_terminal(have_modes ? &user_modes : nullptr, terminal.size());
    if (!door_terminal.is_open()) {
        result.terminal_error = door_terminal.error();
        return result;
    }
    const auto start = SteadyClock::now();
    const DoorProcess door = start_door(command, task, door_terminal.door_side());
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

DoorRun run_door_on_standard_handles(const std::vector<std::string>& command,
                                     const std::string& task) {
    DoorRun result;
    const SignalGuard signals;
    const auto start = SteadyClock::now();
    const DoorProcess door = start_door(command, task, -1);
    if (door.pid < 0) {
        result.start_error = door.exec_error;
        return result;
    }
    for (;;) {
        signal_flags::child_changed = 0;
        if (door_has_ended(door.pid)) {
            result.wait_status = collect_door(door.pid);
            break;
        }
        try {
            // A SIGINT from the keyboard reached the door as well; one from outside is the
            // run's, and the wait takes it.
            (void)wait_for_input(-1, std::nullopt, nullptr, {-1, &signal_flags::child_changed});
        } catch (const SignalEnding&) {
            result.termination_signal = static_cast<int>(signal_flags::termination_signal);
            result.wait_status = end_door(door.pid, false);
            break;
        }
    }
    result.ran = since(start);
    return result;
}

}  // namespace briskelm
