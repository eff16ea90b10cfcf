// The two key inputs over real descriptors: the terminal's (decoded, over a pipe and a pseudo
// terminal) and a redirected standard input's (bytes as they are).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "core/endings.h"
#include "posix/inputs/input_wait.h"
#include "posix/inputs/redirected_key_input.h"
#include "posix/inputs/tty_key_input.h"
#include "posix/job_control/signal_flags.h"
#include "support/pc_key_printer.h"

namespace briskelm {
namespace {

using namespace std::string_literals;

constexpr PcKey esc_key{0x1B, 0x01};

// A write may take fewer bytes than it was given, so the front is cut off and the rest written
// again: if 4 bytes of "abcdef" go, "ef" is left. A failed assertion returns from this function
// only, not from the calling test.
void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        ASSERT_GT(n, 0);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The flags are globals shared by the tests in this program; one left set would end or divert the
// next test's wait.
void clear_signal_flags() {
    signal_flags::interrupt_requested = 0;
    signal_flags::continued = 0;
    signal_flags::termination_signal = 0;
}

// A pipe whose ends close with it; either end may be closed early.
struct Pipe {
    Pipe() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        read_end = fds[0];
        write_end = fds[1];
    }
    ~Pipe() {
        close_write_end();
        if (read_end >= 0) ::close(read_end);
    }
    // The -1 makes a second call, such as the destructor's, do nothing; closing the old number
    // again could hit a descriptor opened since.
    void close_write_end() {
        if (write_end >= 0) ::close(write_end);
        write_end = -1;
    }
    int read_end;
    int write_end;
};

// SIGINT handled the way a run handles it: the flag is set and an interrupted wait wakes.
class InterruptHandler {
public:
    InterruptHandler() {
        // The action's flags stay zero: without SA_RESTART a blocked call fails with EINTR, and
        // the waiting code gets to look at the flag.
        struct sigaction action {};
        action.sa_handler = [](int) { signal_flags::interrupt_requested = 1; };
        ::sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptHandler() { ::sigaction(SIGINT, &previous_, nullptr); }

private:
    struct sigaction previous_ {};
};

// A pseudo terminal in raw mode, as a run leaves it: the master is the user's side.
struct RawPseudoTerminal {
    // Raw mode passes bytes on at once and unchanged; in the usual line mode a key would wait for
    // the end of a line and be echoed.
    RawPseudoTerminal() {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty");
        }
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
    ~RawPseudoTerminal() {
        close_master();
        ::close(slave);
    }
    void close_master() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    int master = -1;
    int slave = -1;
};

class TtyKeyInputTest : public ::testing::Test {
protected:
    void SetUp() override { clear_signal_flags(); }
    void TearDown() override { clear_signal_flags(); }
    void type(std::string_view bytes) { write_all(pipe.write_end, bytes); }

    // Members are built in the order they are declared: input takes the pipe's read end, so pipe
    // must stay above it.
    Pipe pipe;
    int repaints = 0;
    TtyKeyInput input{pipe.read_end, InputCodeset::utf8, [this] { ++repaints; }};
};

TEST_F(TtyKeyInputTest, AKeyIsWaitingOnlyWhenBytesMakingOneAreThere) {
    EXPECT_FALSE(input.key_waiting());
    type("a");
    EXPECT_TRUE(input.key_waiting());
    EXPECT_EQ(input.wait_key(), (PcKey{'a', 0x1E}));
    EXPECT_FALSE(input.key_waiting());
    EXPECT_FALSE(input.redirected());
}

// The report's bytes make the pipe readable, so key_waiting cannot rest on that alone: it must
// answer false until b comes.
TEST_F(TtyKeyInputTest, ALateCursorReportIsNoKey) {
    type("\x1b[3;7R");
    EXPECT_FALSE(input.key_waiting());
    type("b");
    EXPECT_TRUE(input.key_waiting());
    EXPECT_EQ(input.wait_key(), (PcKey{'b', 0x30}));
}

TEST_F(TtyKeyInputTest, APasteIsWaitingKeyAfterKey) {
    const std::string paste = "abcdefghijklmnopqrstuvwxyz0123456789";
    type(paste);
    for (const char c : paste) {
        SCOPED_TRACE(std::string(1, c));
        EXPECT_TRUE(input.key_waiting());
        EXPECT_EQ(input.wait_key()->character, static_cast<std::uint8_t>(c));
    }
    EXPECT_FALSE(input.key_waiting());
}

TEST_F(TtyKeyInputTest, EscAloneIsTheEscKeyOnceItsDeadlinePasses) {
    type("\x1b");
    EXPECT_FALSE(input.key_waiting());
    const auto asked = KeyDecoder::Clock::now();
    EXPECT_EQ(input.wait_key(), esc_key);
    // The check above has already met the ESC, so part of its timeout may be gone before asked is
    // taken; half the timeout leaves room for that.
    EXPECT_GE(KeyDecoder::Clock::now() - asked, KeyDecoder::escape_timeout / 2);
}

// The check between the two writes finds only the start of a sequence, which must be kept so that
// "5D" completes Ctrl+Left: character 00 with scan code 73 hex.
TEST_F(TtyKeyInputTest, ASequenceSplitOverReadsIsOneKey) {
    type("\x1b[1;");
    EXPECT_FALSE(input.key_waiting());
    type("5D");
    EXPECT_EQ(input.wait_key(), (PcKey{0x00, 0x73}));
}

TEST_F(TtyKeyInputTest, UtfEightIsMappedToCodePage437) {
    // Five bytes make two characters: C3 A9 is é, 82 hex in code page 437, and E2 82 AC is the
    // euro sign, which is expected as 00 03.
    type("\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(input.wait_key(), (PcKey{0x82, 0x00}));
    EXPECT_EQ(input.wait_key(), (PcKey{0x00, 0x03}));  // no euro sign in code page 437
}

TEST_F(TtyKeyInputTest, AnInterruptFromOutsideIsCtrlBreakBeforeTypedAheadKeys) {
    type("a");
    signal_flags::interrupt_requested = 1;
    EXPECT_TRUE(input.key_waiting());
    EXPECT_EQ(input.wait_key(), ctrl_break_key);
    // Taking the break clears the flag; otherwise the next wait would give a second break instead
    // of a.
    EXPECT_EQ(signal_flags::interrupt_requested, 0);
    EXPECT_EQ(input.wait_key(), (PcKey{'a', 0x1E}));
}

TEST_F(TtyKeyInputTest, SigintDuringTheWaitIsCtrlBreak) {
    // The handler must be in place before the sender starts: SIGINT's default action would end the
    // test program.
    const InterruptHandler handler;
    // Taken here because inside the lambda pthread_self would name the sender; the signal must
    // reach the waiting thread to interrupt its wait.
    const pthread_t waiter = ::pthread_self();
    // Whether the signal comes before the wait or during it, the wait must end with a break.
    std::thread sender([waiter] { ::pthread_kill(waiter, SIGINT); });
    EXPECT_EQ(input.wait_key(), ctrl_break_key);
    sender.join();
}

TEST_F(TtyKeyInputTest, TerminationEndsTheWait) {
    signal_flags::termination_signal = SIGTERM;
    EXPECT_TRUE(input.key_waiting());
    // Caught by hand so that the signal number can be checked; the failure is added only if
    // wait_key returns.
    try {
        input.wait_key();
        ADD_FAILURE() << "no SignalEnding";
    } catch (const SignalEnding& ending) {
        EXPECT_EQ(ending.signal_number, SIGTERM);
    }
}

TEST_F(TtyKeyInputTest, ARepaintRequestIsServedAndTheWaitGoesOn) {
    signal_flags::continued = 1;
    type("z");
    EXPECT_EQ(input.wait_key(), (PcKey{'z', 0x2C}));
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(signal_flags::continued, 0);
}

// What a door's child process will need: the wait ends for another descriptor or a flag that a
// signal sets, and the keys still come first.
TEST(InputWaitTest, AnotherDescriptorOrAFlagEndsTheWaitToo) {
    clear_signal_flags();
    Pipe keys;
    Pipe other;
    volatile std::sig_atomic_t flag = 0;
    const WakeAlso also{other.read_end, &flag};
    write_all(other.write_end, "o");
    EXPECT_EQ(wait_for_input(keys.read_end, std::nullopt, {}, also), InputWait::also_ready);
    write_all(keys.write_end, "k");
    // Nothing has read the "o", so both descriptors are ready here and the keys win.
    EXPECT_EQ(wait_for_input(keys.read_end, std::nullopt, {}, also), InputWait::readable);

    Pipe quiet;
    flag = 1;
    EXPECT_EQ(wait_for_input(quiet.read_end, std::nullopt, {}, {.flag = &flag}),
              InputWait::also_ready);
    flag = 0;
    // The deadline has passed by the time it is looked at, so with nothing ready the wait ends at
    // once; the nullopt above sets no deadline.
    EXPECT_EQ(wait_for_input(quiet.read_end, std::chrono::steady_clock::now(), {}, {.flag = &flag}),
              InputWait::timed_out);
}

TEST_F(TtyKeyInputTest, EndOfInputIsAHangUp) {
    type("k");
    pipe.close_write_end();
    // Bytes written before the close are still delivered; only the next wait meets the end,
    // reported as SIGHUP though no signal was sent.
    EXPECT_EQ(input.wait_key(), (PcKey{'k', 0x25}));
    try {
        input.wait_key();
        ADD_FAILURE() << "no SignalEnding";
    } catch (const SignalEnding& ending) {
        EXPECT_EQ(ending.signal_number, SIGHUP);
    }
}

TEST_F(TtyKeyInputTest, DiscardDropsQueuedAndReadyKeys) {
    type("abc");
    EXPECT_TRUE(input.key_waiting());
    // "abc" was there for the check above and these bytes come after it: the discard must drop
    // both, the arrow key's sequence included.
    type("def\x1b[A");
    input.discard_waiting();
    EXPECT_FALSE(input.key_waiting());
    type("g");
    EXPECT_EQ(input.wait_key(), (PcKey{'g', 0x22}));
}

TEST_F(TtyKeyInputTest, DiscardReadsASequenceUnderWayToItsEnd) {
    type("ab\x1b[1;");
    // The tail comes while the discard runs or before it: either way none of it is left.
    std::thread tail([this] { type("5D"); });
    input.discard_waiting();
    // The x must follow the whole tail. Had the discard stopped at the unfinished sequence, "5D"
    // would still turn up ahead of x.
    tail.join();
    type("x");
    EXPECT_EQ(input.wait_key(), (PcKey{'x', 0x2D}));
}

TEST(TtyKeyInputOnAPseudoTerminalTest, AClosedMasterIsAHangUp) {
    RawPseudoTerminal tty;
    TtyKeyInput input(tty.slave, InputCodeset::utf8);
    write_all(tty.master, "\x1b[D");
    EXPECT_EQ(input.wait_key(), (PcKey{0x00, 0x4B}));
    tty.close_master();
    try {
        input.wait_key();
        ADD_FAILURE() << "no SignalEnding";
    } catch (const SignalEnding& ending) {
        EXPECT_EQ(ending.signal_number, SIGHUP);
    }
}

TEST(TtyKeyInputOnAPseudoTerminalTest, ACp437TerminalSendsTheBytesThemselves) {
    RawPseudoTerminal tty;
    TtyKeyInput input(tty.slave, InputCodeset::cp437);
    // In UTF-8, 82 cannot start a character and E0 would need two more bytes; here each byte is a
    // key by itself.
    write_all(tty.master, "\x82\xe0");
    EXPECT_EQ(input.wait_key(), (PcKey{0x82, 0x00}));
    EXPECT_EQ(input.wait_key(), (PcKey{0xE0, 0x00}));
}

class RedirectedKeyInputTest : public ::testing::Test {
protected:
    void SetUp() override { clear_signal_flags(); }
    void TearDown() override { clear_signal_flags(); }
    // Standard input holding bytes and then ending.
    void give(std::string_view bytes) {
        write_all(pipe.write_end, bytes);
        pipe.close_write_end();
    }

    Pipe pipe;
    RedirectedKeyInput input{pipe.read_end};
};

TEST_F(RedirectedKeyInputTest, EveryByteIsAKeyAsItIs) {
    // The s suffix keeps the zero byte, where a plain literal would be cut to "a". That byte is
    // expected as FE, while the escape, UTF-8 and FD bytes come through unchanged.
    give("a\0\x1b[A\r\x7f\xc3\xa9\xfd"s);
    EXPECT_TRUE(input.redirected());
    const std::uint8_t keys[] = {'a', 0xFE, 0x1B, '[', 'A', '\r', 0x7F, 0xC3, 0xA9, 0xFD};
    for (const std::uint8_t expected : keys) {
        EXPECT_TRUE(input.key_waiting());
        EXPECT_EQ(input.wait_key(), (PcKey{expected, 0x00}));
    }
    EXPECT_EQ(input.wait_key(), std::nullopt);
    EXPECT_EQ(input.wait_key(), std::nullopt);
    EXPECT_TRUE(input.key_waiting());
}

// Waiting means the next wait_key returns at once: a byte is in the pipe, the pipe has ended,
// or a break is pending; an open pipe with nothing in it would block.
TEST_F(RedirectedKeyInputTest, AKeyIsWaitingOnlyWhenTheWaitWouldNotBlock) {
    EXPECT_FALSE(input.key_waiting());
    signal_flags::interrupt_requested = 1;
    EXPECT_TRUE(input.key_waiting());
    EXPECT_EQ(input.wait_key(), ctrl_break_key);
    EXPECT_FALSE(input.key_waiting());
    write_all(pipe.write_end, "s");
    EXPECT_TRUE(input.key_waiting());
    EXPECT_EQ(input.wait_key(), (PcKey{'s', 0x00}));
    EXPECT_FALSE(input.key_waiting());
    pipe.close_write_end();
    EXPECT_TRUE(input.key_waiting());
    EXPECT_EQ(input.wait_key(), std::nullopt);
    EXPECT_TRUE(input.key_waiting());
}

TEST_F(RedirectedKeyInputTest, AnInputOfManyBlocksArrivesWholeAndInOrder) {
    std::string bytes;
    // The letters repeat every 26 bytes, so i = 27 gives B; comparing the whole string shows a
    // lost, doubled or misplaced block.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>('A' + i % 26);
    // The writer runs alongside: the pipe holds less than the whole input.
    std::thread writer([&] { give(bytes); });
    std::string got;
    while (const std::optional<PcKey> k = input.wait_key()) got += static_cast<char>(k->character);
    writer.join();
    EXPECT_EQ(got, bytes);
}

TEST_F(RedirectedKeyInputTest, AnEmptyInputEndsAtOnce) {
    give("");
    EXPECT_EQ(input.wait_key(), std::nullopt);
}

TEST_F(RedirectedKeyInputTest, ANonBlockingInputIsWaitedFor) {
    ::fcntl(pipe.read_end, F_SETFL, ::fcntl(pipe.read_end, F_GETFL) | O_NONBLOCK);
    std::thread writer([this] { give("n"); });
    // The writer may be late, and reading an empty non-blocking pipe fails with EAGAIN, which must
    // not pass for the end of input.
    EXPECT_EQ(input.wait_key(), (PcKey{'n', 0x00}));
    writer.join();
    EXPECT_EQ(input.wait_key(), std::nullopt);
}

TEST_F(RedirectedKeyInputTest, SignalsAreSeenAsForTheTerminal) {
    give("r");
    signal_flags::interrupt_requested = 1;
    EXPECT_EQ(input.wait_key(), ctrl_break_key);
    EXPECT_EQ(input.wait_key(), (PcKey{'r', 0x00}));
    // The only byte is read and the pipe closed by now, so termination must win over the end of
    // input, which would give nullopt.
    signal_flags::termination_signal = SIGHUP;
    EXPECT_THROW(input.wait_key(), SignalEnding);
}

TEST(RedirectedKeyInputErrorTest, AnUnreadableInputEnds) {
    // A directory can be opened for reading, but read on it fails with EISDIR. That error must
    // come out as an ended input, not as an exception or an endless retry.
    const int directory = ::open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    RedirectedKeyInput input(directory);
    EXPECT_EQ(input.wait_key(), std::nullopt);
    ::close(directory);
}

}  // namespace
}  // namespace briskelm
