/*
 * Takes pseudo-terminals in raw mode and checks that they come back, reading the modes from the
 * slave and the drawn bytes from the master. The fixture notes the starting modes in cooked;
 * put_back, the destructor, a stop or a fatal signal must each bring them back and write the
 * restore string. Signal flags, dispositions and the taken terminal belong to the whole process,
 * so a Terminal must be gone before the next is made. Stops, deaths and changes of the standard
 * handles happen in a child, which the parent judges by its wait status.
 */
#include "posix/tty/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <exception>
#include <string>

#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_flags.h"
#include "posix/job_control/terminal_ownership.h"
#include "support/pty_pair.h"

namespace briskelm {
namespace {

using test::PtyPair;
using test::run_in_child;
using test::same_modes;
using test::written_so_far;

const std::string& restore_string = test::terminal_restore_bytes;

// The pointer to member names the termios field that holds the bit, so one loop serves both
// fields: for IXON, t.*f.field is t.c_iflag.
struct ModeFlag {
    const char* name;
    tcflag_t termios::*field;
    tcflag_t bit;
};

// Every flag that raw mode clears.
const ModeFlag raw_mode_clears[] = {
    {"ICANON", &termios::c_lflag, ICANON}, {"ECHO", &termios::c_lflag, ECHO},
    {"ISIG", &termios::c_lflag, ISIG},     {"IEXTEN", &termios::c_lflag, IEXTEN},
    {"IXON", &termios::c_iflag, IXON},     {"ICRNL", &termios::c_iflag, ICRNL},
    {"BRKINT", &termios::c_iflag, BRKINT}, {"INLCR", &termios::c_iflag, INLCR},
    {"IGNCR", &termios::c_iflag, IGNCR},   {"ISTRIP", &termios::c_iflag, ISTRIP},
    {"PARMRK", &termios::c_iflag, PARMRK},
};

// Lowers the hard limit as well as the soft one. An unprivileged process cannot raise it again, so
// this is called in a child that is about to die.
int core_dumps_off() {
    rlimit none{0, 0};
    return setrlimit(RLIMIT_CORE, &none);
}

// The signal flags are globals that outlive a test, so they are cleared before and after each one.
// A flag left set could otherwise pass for the work of the next test's signal.
class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start from modes with every flag that raw mode clears switched on (and 7-bit
        // characters), so that each change is seen.
        termios t = pty.modes();
        for (const ModeFlag& f : raw_mode_clears) t.*f.field |= f.bit;
        // CSIZE covers several bits, so the old size is cleared before CS7 goes in; an OR alone
        // could leave CS8 standing.
        t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7;
        t.c_cc[VMIN] = 4;
        t.c_cc[VTIME] = 3;
        tcsetattr(pty.slave, TCSANOW, &t);
        // Read back rather than copied from t: tcsetattr succeeds even when it could make only
        // some of the changes, and cooked must be what the terminal really holds.
        cooked = pty.modes();
        reset_flags();
    }
    void TearDown() override { reset_flags(); }
    static void reset_flags() {
        signal_flags::interrupt_requested = 0;
        signal_flags::continued = 0;
        signal_flags::resized = 0;
        signal_flags::termination_signal = 0;
        signal_flags::ending_requested = 0;
    }
    // Input and output are both the slave. The false is owns_output_fd: the descriptor stays with
    // pty, and the tests go on using it after a Terminal has ended.
    TerminalDescriptors descriptors() const { return {pty.slave, pty.slave, false}; }
    bool raw_now() const { return (pty.modes().c_lflag & ICANON) == 0; }

    PtyPair pty;
    termios cooked{};
};

TEST_F(TerminalTest, RawModeClearsWhatKeysNeedAndKeepsTheRest) {
    Terminal terminal(descriptors(), Terminal::Signals::left_alone);
    const termios raw = pty.modes();
    for (const ModeFlag& f : raw_mode_clears) EXPECT_EQ(raw.*f.field & f.bit, 0u) << f.name;
    EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    EXPECT_EQ(raw.c_oflag, cooked.c_oflag) << "output processing is left alone";
    EXPECT_EQ(terminal.input_fd(), pty.slave);
    EXPECT_TRUE(terminal.has_screen());
}

TEST_F(TerminalTest, PutBackSetsTheSavedModesExactly) {
    Terminal terminal(descriptors(), Terminal::Signals::left_alone);
    terminal.put_back();
    EXPECT_TRUE(same_modes(pty.modes(), cooked));
}

// written_so_far hands over each byte once, so a call returns what has come since the last one.
// The empty result after the block therefore speaks for the destructor alone.
TEST_F(TerminalTest, TheRestoreStringIsWrittenOnceAndLeavesTheCursorAlone) {
    {
        Terminal terminal(descriptors(), Terminal::Signals::left_alone);
        EXPECT_EQ(written_so_far(pty), "") << "taking the terminal draws nothing";
        terminal.put_back();
        terminal.put_back();
        EXPECT_EQ(written_so_far(pty), restore_string);
    }
    EXPECT_EQ(written_so_far(pty), "") << "the destructor after put_back writes nothing more";
    EXPECT_EQ(restore_string.find("\x1b[H"), std::string::npos);
}

TEST_F(TerminalTest, TheDestructorPutsBack) {
    { Terminal terminal(descriptors(), Terminal::Signals::left_alone); }
    EXPECT_EQ(written_so_far(pty), restore_string);
    EXPECT_TRUE(same_modes(pty.modes(), cooked));
}

// The sequence handed over follows the restore string at put_back. Tests that hand none over
// expect the restore string alone, which covers the other half of the name.
TEST_F(TerminalTest, TheUsersCursorShapeComesBackOnlyOnceChanged) {
    Terminal terminal(descriptors(), Terminal::Signals::left_alone);
    terminal.set_cursor_shape_reset("\x1b[0 q");
    terminal.put_back();
    EXPECT_EQ(written_so_far(pty), restore_string + "\x1b[0 q");
}

// In canonical mode these bytes cannot be read before a line end. They must survive the change to
// raw mode; a tcsetattr with TCSAFLUSH would discard them as unread input.
TEST_F(TerminalTest, KeysTypedBeforeRawModeStay) {
    ASSERT_EQ(::write(pty.master, "ab", 2), 2);  // typed ahead, no Enter yet
    Terminal terminal(descriptors(), Terminal::Signals::left_alone);
    EXPECT_EQ(test::read_until(pty.slave, "ab"), "ab");
}

TEST_F(TerminalTest, WritesReachTheScreenOnlyWhileTaken) {
    Terminal terminal(descriptors(), Terminal::Signals::left_alone);
    EXPECT_TRUE(terminal.write("hello"));
    EXPECT_EQ(written_so_far(pty), "hello");
    terminal.put_back();
    EXPECT_FALSE(terminal.write("late"));
    EXPECT_EQ(written_so_far(pty), restore_string);
}

// let_go takes no argument and acts on the terminal now taken. It is not final as put_back is:
// take_again succeeds after it, and the last check shows that taking again writes nothing.
TEST_F(TerminalTest, AStopLetsGoAndTakingAgainMakesItRaw) {
    Terminal terminal(descriptors(), Terminal::Signals::left_alone);
    terminal_ownership::let_go();
    EXPECT_TRUE(same_modes(pty.modes(), cooked));
    EXPECT_FALSE(terminal.write("while stopped"));
    EXPECT_EQ(terminal.take_again(), TakeAgain::taken_again);
    EXPECT_TRUE(raw_now());
    EXPECT_TRUE(terminal.write("!"));
    EXPECT_EQ(written_so_far(pty), restore_string + "!");
}

TEST_F(TerminalTest, SizeFromTheWindow) {
    Terminal terminal(descriptors(), Terminal::Signals::left_alone);
    pty.resize(30, 100);
    EXPECT_EQ(terminal.size(), (TerminalSize{30, 100}));
    pty.resize(0, 0);
    EXPECT_EQ(terminal.size(), std::nullopt) << "a terminal that does not say";
}

TEST_F(TerminalTest, OneTerminalAtATime) {
    Terminal terminal(descriptors(), Terminal::Signals::left_alone);
    EXPECT_THROW(Terminal(descriptors(), Terminal::Signals::left_alone), std::logic_error);
}

TEST(TerminalWithoutTty, NothingToDrawOnAndNoRawMode) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    {
        Terminal terminal({pipe_fds[0], -1, false}, Terminal::Signals::left_alone);
        EXPECT_FALSE(terminal.has_screen());
        EXPECT_EQ(terminal.input_fd(), -1) << "a pipe is not a keyboard";
        EXPECT_FALSE(terminal.write("x"));
        EXPECT_EQ(terminal.size(), std::nullopt);
    }
    close(pipe_fds[0]);
    close(pipe_fds[1]);
}

// --- signals, in this process ---

TEST_F(TerminalTest, SignalsFromOutsideSetTheirFlags) {
    struct Case {
        int signo;
        volatile std::sig_atomic_t* flag;
    };
    const Case cases[] = {
        {SIGINT, &signal_flags::interrupt_requested},
        {SIGWINCH, &signal_flags::resized},
        {SIGCONT, &signal_flags::continued},
    };
    Terminal terminal(descriptors(), Terminal::Signals::handled);
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.signo));
        reset_flags();
        // In a process with one thread, an unblocked signal sent to itself is delivered before
        // kill returns, so the flag can be read at once.
        ASSERT_EQ(kill(getpid(), c.signo), 0);
        EXPECT_EQ(*c.flag, 1);
        EXPECT_TRUE(raw_now()) << "the terminal stays taken";
    }
}

// The handler puts the terminal back itself, without waiting for the run to look at the flag. That
// is final: take_again answers put_back, so a run that has not yet seen the signal cannot make the
// terminal raw again.
TEST_F(TerminalTest, TerminationSignalsPutTheTerminalBackAtOnce) {
    for (int signo : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signo));
        reset_flags();
        Terminal terminal(descriptors(), Terminal::Signals::handled);
        ASSERT_EQ(kill(getpid(), signo), 0);
        EXPECT_EQ(signal_flags::termination_signal, signo);
        EXPECT_TRUE(same_modes(pty.modes(), cooked));
        EXPECT_EQ(written_so_far(pty), restore_string);
        EXPECT_FALSE(terminal.write("x")) << "nothing is drawn after the terminal was put back";
        EXPECT_EQ(terminal.take_again(), TakeAgain::put_back);
        terminal.put_back();
        EXPECT_EQ(written_so_far(pty), "");
    }
}

// No stop handler ran first, so no restore string was written, and the master gets the y alone.
TEST_F(TerminalTest, SigcontLetsTheRunTakeTheTerminalAgain) {
    Terminal terminal(descriptors(), Terminal::Signals::handled);
    ASSERT_EQ(kill(getpid(), SIGCONT), 0);  // as after a SIGSTOP, which nothing could see
    EXPECT_EQ(signal_flags::continued, 1);
    EXPECT_TRUE(terminal.is_let_go()) << "nothing drawn until it is found in the foreground";
    EXPECT_FALSE(terminal.write("x"));
    EXPECT_EQ(terminal.take_again(), TakeAgain::taken_again);
    EXPECT_TRUE(raw_now());
    EXPECT_TRUE(terminal.write("y"));
    EXPECT_EQ(written_so_far(pty), "y");
}

TEST_F(TerminalTest, DispositionsArePutBack) {
    // SIGPIPE is not in this list because it stays ignored after put_back, as the end of the test
    // checks.
    const int signals[] = {SIGINT,   SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT,
                           SIGWINCH, SIGSEGV, SIGBUS, SIGILL,  SIGABRT};
    struct sigaction before[std::size(signals)];
    for (std::size_t i = 0; i < std::size(signals); ++i) sigaction(signals[i], nullptr, &before[i]);
    const std::terminate_handler terminate_before = std::get_terminate();

    Terminal terminal(descriptors(), Terminal::Signals::handled);
    struct sigaction pipe_action {};
    sigaction(SIGPIPE, nullptr, &pipe_action);
    EXPECT_EQ(pipe_action.sa_handler, SIG_IGN) << "SIGPIPE ignored during the run";
    terminal.put_back();

    for (std::size_t i = 0; i < std::size(signals); ++i) {
        SCOPED_TRACE(strsignal(signals[i]));
        struct sigaction after {};
        sigaction(signals[i], nullptr, &after);
        EXPECT_EQ(after.sa_handler, before[i].sa_handler);
        // The C library adds its own flag (SA_RESTORER) to every disposition it sets.
        const int meant = SA_SIGINFO | SA_RESTART | SA_NODEFER | SA_RESETHAND | SA_ONSTACK;
        EXPECT_EQ(after.sa_flags & meant, before[i].sa_flags & meant);
    }
    EXPECT_EQ(std::get_terminate(), terminate_before);
    sigaction(SIGPIPE, nullptr, &pipe_action);
    EXPECT_EQ(pipe_action.sa_handler, SIG_IGN) << "the last flush must not die of SIGPIPE";
}

TEST_F(TerminalTest, ASignalIgnoredAtStartStaysIgnored) {
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &old);  // as nohup leaves it
    {
        Terminal terminal(descriptors(), Terminal::Signals::handled);
        struct sigaction during {};
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_IGN);
    }
    // Dispositions belong to the process, so the old one is set again for later tests, and only
    // after the block, when the Terminal has finished with them.
    sigaction(SIGHUP, &old, nullptr);
}

// --- signals that stop, kill or crash: in a child process ---

TEST_F(TerminalTest, StopFromOutsideLetsGoAndGoingOnTakesItAgain) {
    // The child writes a byte here once its Terminal exists. Without that wait SIGTSTP could come
    // before the handlers are set, and its default action would stop the child with the terminal
    // still raw.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);  // a process group of its own, with its parent outside: it can stop
        Terminal terminal(descriptors(), Terminal::Signals::handled);
        // _exit skips the destructors, so the Terminal does not put the modes back here. Each
        // number from 10 to 14 names the step that failed.
        if (::write(ready[1], "r", 1) != 1) _exit(10);
        // The run's wake point: SIGTSTP only asks for the stop, which the run makes here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // True means that the stop was made and is over, so what follows the loop runs after the
        // parent's SIGCONT. The deadline keeps a lost signal from leaving the child in the loop.
        while (!stop_if_requested()) {
            if (std::chrono::steady_clock::now() > deadline) _exit(11);
            poll(nullptr, 0, 10);
        }
        if (signal_flags::continued == 0) _exit(14);
        if (terminal.take_again() != TakeAgain::taken_again) _exit(13);
        _exit(raw_now() ? 0 : 12);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    int status = test::wait_child(pid, WUNTRACED);
    ASSERT_NE(status, -1) << "the child neither stopped nor ended";
    EXPECT_TRUE(WIFSTOPPED(status)) << "status " << status;
    EXPECT_TRUE(same_modes(pty.modes(), cooked)) << "let go while stopped";
    EXPECT_EQ(written_so_far(pty), restore_string);

    ASSERT_EQ(kill(pid, SIGCONT), 0);
    status = test::wait_child(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    close(ready[0]);
    close(ready[1]);
}

// The pseudo-terminal outlives the child, so the parent still finds there the modes and bytes that
// the child left as it died. The values 20 and 21 are returned only when the expected ending did
// not come.
TEST_F(TerminalTest, EndingsByASignalPutTheTerminalBackFirst) {
    struct Case {
        const char* name;
        int (*body)(TerminalDescriptors);
        int signo;  // the signal the child must die of; 0: any abnormal end
    };
    const Case cases[] = {
        {"SIGQUIT",
         [](TerminalDescriptors e) {
             Terminal terminal(e);
             raise(SIGQUIT);
             return 20;
         },
         SIGQUIT},
        {"a crash",
         [](TerminalDescriptors e) {
             Terminal terminal(e);
             // A page that may not be touched: a real fault, whatever checks the build adds.
             void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             *static_cast<volatile int*>(page) = 1;
             return 21;
         },
         0},
        {"std::terminate",
         [](TerminalDescriptors e) -> int {
             Terminal terminal(e);
             std::terminate();
         },
         SIGABRT},
        {"abort",
         [](TerminalDescriptors e) -> int {
             Terminal terminal(e);
             std::abort();
         },
         SIGABRT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TerminalDescriptors e = descriptors();
        const int status = run_in_child([&] {
            core_dumps_off();
            return c.body(e);
        });
        // A sanitizer may catch the fault and exit with a status of its own, so where signo is 0
        // whatever is not a clean exit passes.
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        if (c.signo != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signo);
        }
        EXPECT_TRUE(same_modes(pty.modes(), cooked));
        EXPECT_EQ(written_so_far(pty), restore_string);
        // A case that failed to put the terminal back must not spoil the next, whose Terminal
        // would find raw modes and save those.
        tcsetattr(pty.slave, TCSANOW, &cooked);
    }
}

// With SIGTERM both caught by an empty handler and blocked, a plain raise would leave the child
// running. die_by_signal has to get past both, and must not return, as the lambda has no value to
// give.
TEST(DieBySignal, EndsTheProcessByTheSignalEvenWhenItWasCaught) {
    const int status = run_in_child([]() -> int {
        struct sigaction caught {};
        caught.sa_handler = [](int) {};
        sigaction(SIGTERM, &caught, nullptr);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        die_by_signal(SIGTERM);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

// --- which terminal is the screen ---

TEST(ChooseTerminalDescriptors, TheScreenFollowsWhereTheTerminalIs) {
    enum class Screen { none, standard_output, standard_input, reopened };
    struct Case {
        const char* name;
        bool keyboard, keyboard_read_only, output_terminal;
        int input_fd;
        Screen screen;
    };
    const Case cases[] = {
        {"both standard handles on the terminal", true, false, true, 0, Screen::standard_output},
        {"input redirected", false, false, true, -1, Screen::standard_output},
        {"output redirected, terminal opened read-write", true, false, false, 0,
         Screen::standard_input},
        {"output redirected, terminal opened read-only", true, true, false, 0, Screen::reopened},
        {"both redirected", false, false, false, -1, Screen::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair pty;
        // Handles 0 and 1 are replaced in the child, so the test's own stay as they are. The
        // checks are return values because a failed EXPECT would be recorded in the child and
        // lost; 30 to 35 tell which one failed.
        const int status = run_in_child([&] {
            int null_fd = open("/dev/null", O_RDWR);
            // Opening the slave by name makes a new open file with its own access mode, whereas a
            // duplicate of pty.slave would share the read-write one.
            int keyboard = c.keyboard_read_only ? open(ttyname(pty.slave), O_RDONLY) : pty.slave;
            dup2(c.keyboard ? keyboard : null_fd, 0);
            dup2(c.output_terminal ? pty.slave : null_fd, 1);
            const TerminalDescriptors e = choose_terminal_descriptors();
            if (e.input_fd != c.input_fd) return 30;
            switch (c.screen) {
                case Screen::none:
                    return e.output_fd == -1 ? 0 : 31;
                case Screen::standard_output:
                    return e.output_fd == 1 && !e.owns_output_fd ? 0 : 32;
                case Screen::standard_input:
                    return e.output_fd == 0 && !e.owns_output_fd ? 0 : 33;
                case Screen::reopened: {
                    struct stat screen {
                    }, terminal{};
                    // st_rdev is the device that a special file stands for, so equal values mean
                    // the same terminal, whichever path opened it. A descriptor above 2 shows that
                    // no standard handle was reused.
                    fstat(e.output_fd, &screen);
                    fstat(pty.slave, &terminal);
                    const bool writable = (fcntl(e.output_fd, F_GETFL) & O_ACCMODE) == O_WRONLY;
                    return e.owns_output_fd && e.output_fd > 2 && writable &&
                                   screen.st_rdev == terminal.st_rdev
                               ? 0
                               : 34;
                }
            }
            return 35;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "child status " << WEXITSTATUS(status);
    }
}

}  // namespace
}  // namespace briskelm
