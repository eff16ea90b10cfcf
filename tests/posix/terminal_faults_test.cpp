// A terminal call that fails, at every place where the run makes one: interrupted by a signal
// (EINTR) the run goes on exactly as without the fault; failing for good (EIO) it degrades as
// documented, and never leaves the user's terminal raw once the Terminal is gone.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_block.h"
#include "posix/job_control/signal_flags.h"
#include "posix/job_control/terminal_ownership.h"
#include "posix/tty/terminal.h"
#include "posix/tty/terminal_calls.h"
#include "support/failing_terminal_control.h"
#include "support/pty_pair.h"

namespace briskelm {
namespace {

using test::FailingTerminalControl;
using test::PtyPair;
using test::same_modes;
using test::written_so_far;

const std::string& restore_string = test::terminal_restore_bytes;

// What a run through every terminal call showed. The defaults are a run without a fault.
struct Outcome {
    int setup_error = 0;
    bool raw_at_start = true;
    std::optional<TerminalSize> size = TerminalSize{25, 80};
    bool saved_while_stopped = true;  // the user's modes while the job is stopped
    bool taken_again = true;          // take_again()'s answer on going on
    bool raw_on_going_on = true;
    bool saved_after_put_back = true;
    bool saved_at_the_end = true;  // once the Terminal is gone
    std::string written = restore_string + "x" + restore_string;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const std::optional<TerminalSize>& size) {
    if (!size) return out << "no size";
    return out << size->rows << 'x' << size->columns;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{setup_error " << o.setup_error << ", raw_at_start " << o.raw_at_start
               << ", size " << o.size << ", saved_while_stopped " << o.saved_while_stopped
               << ", taken_again " << o.taken_again << ", raw_on_going_on " << o.raw_on_going_on
               << ", saved_after_put_back " << o.saved_after_put_back << ", saved_at_the_end "
               << o.saved_at_the_end << ", written " << testing::PrintToString(o.written) << "}";
}

class TerminalFaultsTest : public ::testing::Test {
protected:
    bool saved_now() const { return same_modes(pty.modes(), saved); }
    bool raw_now() const { return (pty.modes().c_lflag & ICANON) == 0; }

    // Where a run makes its terminal calls, in its order.
    enum class Phase { start, size, stop, going_on, end };
    struct Fault {
        Phase phase;
        char kind;    // of FailingTerminalControl
        int nth = 1;  // the nth call of that kind in the phase
    };

    // Start, the size, a stop and going on, a write, put back, the end: every terminal call a
    // run makes; with a fault, the call it names fails with error.
    Outcome run(const FailingTerminalControl& control, std::optional<Fault> fault = std::nullopt,
                int error = EIO) const {
        const auto before = [&](Phase phase) {
            if (fault && fault->phase == phase) control.fail_next(fault->kind, error, fault->nth);
        };
        Outcome o;
        {
            before(Phase::start);
            Terminal terminal({pty.slave, pty.slave, false}, Terminal::Signals::left_alone,
                              control);
            o.setup_error = terminal.setup_error();
            o.raw_at_start = raw_now();
            before(Phase::size);
            o.size = terminal.size();
            before(Phase::stop);
            terminal_ownership::let_go();
            o.saved_while_stopped = saved_now();
            before(Phase::going_on);
            o.taken_again = terminal.take_again() == TakeAgain::taken_again;
            o.raw_on_going_on = raw_now();
            terminal.write("x");
            before(Phase::end);
            terminal.put_back();
            o.saved_after_put_back = saved_now();
        }
        o.saved_at_the_end = saved_now();
        o.written = written_so_far(pty);
        tcsetattr(pty.slave, TCSANOW, &saved);
        return o;
    }

    PtyPair pty;
    const termios saved = pty.modes();
};

// A call interrupted anywhere is made again and the run is unchanged; a call that fails for good
// anywhere may change the run (see below), but never leaves the user's terminal raw.
TEST_F(TerminalFaultsTest, AnyCallInterruptedIsMadeAgainAndAnyCallFailedLeavesTheTerminalAsItWas) {
    const FailingTerminalControl clean;
    ASSERT_EQ(run(clean), Outcome{});
    for (int at = 1; at <= clean.calls(); ++at) {
        SCOPED_TRACE("call " + std::to_string(at));
        const FailingTerminalControl interrupted(at, EINTR);
        EXPECT_EQ(run(interrupted), Outcome{});
        const FailingTerminalControl failed(at, EIO);
        EXPECT_TRUE(run(failed).saved_at_the_end);
    }
}

TEST_F(TerminalFaultsTest, ACallThatFailsForGoodDegradesAndTheEndPutsTheModesBack) {
    // A keyboard that cannot be taken raw: the run must end at once; nothing is held, so
    // nothing is written and nothing is taken again.
    const Outcome not_set_up{.setup_error = EIO,
                             .raw_at_start = false,
                             .taken_again = false,
                             .raw_on_going_on = false,
                             .written = ""};
    // Raw mode not taken again after a stop: the terminal stays let go, writes are refused,
    // and the saved modes are set again at the end.
    const Outcome not_taken_again{
        .taken_again = false, .raw_on_going_on = false, .written = restore_string};
    using P = Phase;
    struct Case {
        const char* name;
        Fault fault;
        Outcome outcome;
    };
    const Case cases[] = {
        {"the keyboard's modes at start", {P::start, 'g'}, not_set_up},
        {"raw mode at start", {P::start, 's'}, not_set_up},
        {"raw mode's read-back at start", {P::start, 'g', 2}, not_set_up},
        {"the window size: none, so 80 by 25 is drawn", {P::size, 'w'}, {.size = std::nullopt}},
        {"the foreground group on a stop: counted as the foreground", {P::stop, 'p'}, {}},
        {"the saved modes on a stop: raw until going on",
         {P::stop, 's'},
         {.saved_while_stopped = false}},
        {"the read-back on a stop (the modes were set)", {P::stop, 'g'}, {}},
        {"raw mode on going on", {P::going_on, 's'}, not_taken_again},
        {"raw mode's read-back on going on",
         {P::going_on, 'g'},
         {.taken_again = false, .raw_on_going_on = true, .written = restore_string}},
        {"the foreground group at the end: counted as the foreground", {P::end, 'p'}, {}},
        {"the saved modes at the end: set again by the destructor",
         {P::end, 's'},
         {.saved_after_put_back = false}},
        {"the read-back at the end (the modes were set)", {P::end, 'g'}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FailingTerminalControl control;
        EXPECT_EQ(run(control, c.fault), c.outcome);
        EXPECT_FALSE(control.armed()) << "the phase makes no such call";
    }
}

TEST_F(TerminalFaultsTest, ATerminalThatNeverStopsBeingInterruptedEndsTheRunAndDoesNotHang) {
    const FailingTerminalControl control(1, EINTR, 1'000'000);
    const Outcome o = run(control);
    EXPECT_EQ(o.setup_error, EINTR);
    EXPECT_FALSE(o.raw_at_start);
    EXPECT_TRUE(o.saved_at_the_end);
}

TEST_F(TerminalFaultsTest, RawModeThatTheTerminalSaysYesToButDoesNotTakeIsAFailure) {
    const FailingTerminalControl control;
    // The set reports success and changes nothing.
    const Outcome o = run(control, Fault{Phase::start, 's'}, 0);
    EXPECT_EQ(o.setup_error, EIO);
    EXPECT_FALSE(o.raw_at_start);
    EXPECT_EQ(o.written, "");
}

TEST_F(TerminalFaultsTest, ATerminationSignalsPutBackThatFailsIsTriedAgainByTheNextEnding) {
    struct Case {
        const char* name;
        int error;
        bool saved_after_the_signal;
    };
    const Case cases[] = {
        {"interrupted: made again in the handler", EINTR, true},
        {"failed: set again by put_back", EIO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FailingTerminalControl control;
        {
            Terminal terminal({pty.slave, pty.slave, false}, Terminal::Signals::handled, control);
            ASSERT_TRUE(raw_now());
            control.fail_next('s', c.error);  // the handler's change back to the saved modes
            ASSERT_EQ(kill(getpid(), SIGTERM), 0);
            EXPECT_EQ(signal_flags::termination_signal, SIGTERM);
            EXPECT_EQ(saved_now(), c.saved_after_the_signal);
            terminal.put_back();
            EXPECT_TRUE(saved_now());
        }
        EXPECT_EQ(written_so_far(pty), restore_string);
        signal_flags::termination_signal = 0;
        signal_flags::ending_requested = 0;  // as a new run finds it
    }
}

TEST(IsTerminal, ATerminalThatFailsIsStillOneAndAnInterruptionIsAskedAgain) {
    const PtyPair pty;
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    struct Case {
        const char* name;
        int fd;
        int error;  // of the first call; 0: none
        bool terminal;
    };
    const Case cases[] = {
        {"a terminal", pty.slave, 0, true},
        {"a terminal, interrupted", pty.slave, EINTR, true},
        {"a terminal that fails (EIO)", pty.slave, EIO, true},
        {"a pipe", pipe_fds[0], 0, false},
        {"a closed descriptor", 1000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FailingTerminalControl control(c.error != 0 ? 1 : 0, c.error);
        EXPECT_EQ(is_terminal(control, c.fd), c.terminal);
    }
    close(pipe_fds[0]);
    close(pipe_fds[1]);
}

TEST(ModesMatch, ComparesWhatDecidesHowKeysAndOutputAreTreated) {
    const PtyPair pty;
    const termios base = pty.modes();
    struct Case {
        const char* name;
        void (*change)(termios&);
        bool matches;
    };
    const Case cases[] = {
        {"the same", [](termios&) {}, true},
        {"echo", [](termios& t) { t.c_lflag ^= ECHO; }, false},
        {"carriage return to line feed", [](termios& t) { t.c_iflag ^= ICRNL; }, false},
        {"output processing", [](termios& t) { t.c_oflag ^= OPOST; }, false},
        {"character size", [](termios& t) { t.c_cflag = (t.c_cflag & ~CSIZE) | CS7; }, false},
        {"VMIN", [](termios& t) { t.c_cc[VMIN] ^= 1; }, false},
        {"the interrupt character", [](termios& t) { t.c_cc[VINTR] ^= 1; }, false},
        {"the line's speed", [](termios& t) { cfsetspeed(&t, B1200); }, true},
        {"modem control lines", [](termios& t) { t.c_cflag ^= CLOCAL; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        termios changed = base;
        c.change(changed);
        EXPECT_EQ(modes_match(base, changed), c.matches);
    }
}

TEST(ReportTerminalSetupFailure, OneLineOnStandardErrorNamingTheCause) {
    testing::internal::CaptureStderr();
    report_terminal_setup_failure(EIO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "briskelm: cannot set up the terminal: Input/output error\n");
}

}  // namespace
}  // namespace briskelm
