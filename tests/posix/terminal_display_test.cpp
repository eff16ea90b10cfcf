#include "posix/tty/terminal_display.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "posix/job_control/signal_flags.h"
#include "posix/job_control/terminal_ownership.h"
#include "support/pty_pair.h"

namespace briskelm {
namespace {

using test::PtyPair;
using test::written_so_far;

// A full repaint: the renderer's resets of the modes (pinned by its own tests), then the erase.
bool repaints_all(const std::string& out) {
    return out.rfind("\x1b[?7l", 0) == 0 && out.find("\x1b[2J") != std::string::npos;
}

class TerminalDisplayTest : public ::testing::Test {
protected:
    TerminalDisplayTest()
        : pty(3, 4),
          terminal({pty.slave, pty.slave, false}, Terminal::Signals::left_alone),
          display(terminal, RenderOptions{}),
          screen(3, 4) {
        signal_flags::continued = 0;
    }
    ~TerminalDisplayTest() override { signal_flags::continued = 0; }

    PtyPair pty;
    Terminal terminal;
    TerminalDisplay display;
    Screen screen;
};

TEST_F(TerminalDisplayTest, PresentWritesTheChangesOnly) {
    display.present(screen);
    EXPECT_TRUE(repaints_all(written_so_far(pty)));
    screen.at(2, 2).character = 'x';
    display.present(screen);
    EXPECT_EQ(written_so_far(pty), "\x1b[2;2Hx") << "the hidden cursor is not moved back";
}

TEST_F(TerminalDisplayTest, TheBellFollowsWhatWasPresented) {
    screen.at(1, 1).character = 'x';
    display.present(screen);
    display.bell();
    const std::string out = written_so_far(pty);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\a');
    EXPECT_NE(out.find('x'), std::string::npos);
}

TEST_F(TerminalDisplayTest, ARepaintDrawsANewSizeInFullAndTheSameSizeNotAtAll) {
    screen.at(3, 1).character = 'z';
    display.present(screen);
    written_so_far(pty);
    pty.resize(2, 4);
    display.repaint();
    const std::string out = written_so_far(pty);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << "every cell drawn again";
    EXPECT_FALSE(repaints_all(out)) << "a new size leaves the modes as they were";
    EXPECT_EQ(out.find("\x1b[3;"), std::string::npos) << "nothing below the new last row";
    display.repaint();
    EXPECT_EQ(written_so_far(pty), "") << "the size as it was: nothing to send";
}

TEST_F(TerminalDisplayTest, RepaintOnceTakenAgainDrawsTheLastScreenAgain) {
    screen.at(1, 1).character = 'q';
    display.present(screen);
    signal_flags::continued = 1;  // as SIGCONT leaves it
    written_so_far(pty);
    display.repaint();
    const std::string out = written_so_far(pty);
    EXPECT_TRUE(repaints_all(out));
    EXPECT_NE(out.find('q'), std::string::npos);
}

TEST_F(TerminalDisplayTest, AfterAStopEverythingIsDrawnAgain) {
    display.present(screen);
    written_so_far(pty);
    terminal_ownership::let_go();
    EXPECT_EQ(written_so_far(pty), test::terminal_restore_bytes + "\x1b[?25h")
        << "the cursor, hidden by the update, shown again";
    screen.at(1, 2).character = 'w';
    display.present(screen);  // in the foreground again: taken again, drawn in full
    const std::string out = written_so_far(pty);
    EXPECT_TRUE(repaints_all(out));
    EXPECT_NE(out.find('w'), std::string::npos);
    EXPECT_EQ(pty.modes().c_lflag & ICANON, 0u) << "raw again";
}

TEST_F(TerminalDisplayTest, PuttingBackResetsACursorShapeThatWasChanged) {
    screen.cursor = HardwareCursor{1, 1, 7, 7};
    display.present(screen);
    written_so_far(pty);
    terminal.put_back();
    EXPECT_EQ(written_so_far(pty), test::terminal_restore_bytes + "\x1b[0 q")
        << "the shape put back; the cursor, shown by the update, is not shown again";
    display.present(screen);
    EXPECT_EQ(written_so_far(pty), "") << "nothing is drawn once the terminal is put back";
}

// Everything a descriptor holds now, once no one writes to it any more.
std::string drained(int fd) {
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
    return got;
}

// With no screen to draw on, the updates, the bell and a repaint go nowhere: not to the keyboard's
// terminal when there is one, nor to standard output or standard error instead. Run in a child,
// whose standard output and standard error are a pipe read afterwards.
TEST(TerminalDisplayWithoutScreen, PresentAndBellDoNothing) {
    PtyPair pty;
    struct Case {
        const char* name;
        int input_fd;
    };
    const Case cases[] = {{"no terminal at all", -1}, {"a keyboard but no screen", pty.slave}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        const int status = test::run_in_child([&] {
            ::dup2(output[1], 1);
            ::dup2(output[1], 2);
            Terminal terminal({c.input_fd, -1, false}, Terminal::Signals::left_alone);
            TerminalDisplay display(terminal, RenderOptions{});
            Screen screen(25, 80);
            screen.at(1, 1).character = 'x';
            screen.cursor = HardwareCursor{1, 2, 4, 7};  // shown, in a shape of its own
            display.present(screen);
            display.bell();
            display.repaint();
            screen.at(1, 2).character = 'y';
            display.present(screen);
            return 0;
        });
        ::close(output[1]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(drained(output[0]), "") << "standard output and standard error";
        ::close(output[0]);
        EXPECT_EQ(written_so_far(pty), "") << "the keyboard's terminal";
    }
}

}  // namespace
}  // namespace briskelm
