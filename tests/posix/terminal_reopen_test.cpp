// The screen's non-blocking copy, opened by whichever way the system allows: through /proc,
// else by the terminal's name, else through /dev/tty when it is the controlling terminal. Each
// case runs in a child process, which can make the pseudo-terminal its controlling one.
#include "posix/tty/terminal_reopen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "support/pty_pair.h"

namespace briskelm {
namespace {

using test::PtyPair;

// The stand-in for open(2): refuses the paths that begin with one of the refused prefixes, and
// notes every path it is asked for.
std::vector<std::string> refused;
std::string tried;

int open_unless_refused(const char* path, int flags) {
    tried += std::string(path) + " ";
    for (const std::string& prefix : refused) {
        if (std::string(path).starts_with(prefix)) {
            errno = ENOENT;
            return -1;
        }
    }
    return open_path(path, flags);
}

// What the child saw: the paths tried, and whether the copy it got writes to the terminal
// without blocking.
std::string copy_in_child(const PtyPair& pty, bool controlling) {
    int report[2];
    if (::pipe(report) != 0) return "(no pipe)";
    const int status = test::run_in_child([&] {
        ::close(report[0]);
        if (controlling && (::setsid() < 0 || ::ioctl(pty.slave, TIOCSCTTY, 0) != 0)) return 2;
        std::string seen;
        const int copy = open_nonblocking_copy(pty.slave, open_unless_refused);
        seen = tried + "->";
        if (copy >= 0) {
            const bool nonblocking = (::fcntl(copy, F_GETFL) & O_NONBLOCK) != 0;
            const bool shared_blocking = (::fcntl(pty.slave, F_GETFL) & O_NONBLOCK) == 0;
            const bool reaches =
                ::write(copy, "x", 1) == 1 && test::read_until(pty.master, "x").ends_with("x");
            seen += nonblocking && shared_blocking && reaches ? " copy" : " a copy that blocks";
        } else {
            seen += " none";
        }
        return ::write(report[1], seen.data(), seen.size()) < 0 ? 3 : 0;
    });
    ::close(report[1]);
    std::string got;  // all the child wrote: it has ended
    char buf[512];
    for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) {
        got.append(buf, static_cast<std::size_t>(n));
    }
    ::close(report[0]);
    if (status != 0) return "(the child failed: " + std::to_string(status) + ")";
    return got;
}

TEST(TerminalReopenTest, TheCopyComesThroughProcElseTheNameElseTheControllingTerminal) {
    PtyPair pty;
    char name[PATH_MAX];
    ASSERT_EQ(::ttyname_r(pty.slave, name, sizeof name), 0);
    const std::string proc = "/proc/self/fd/" + std::to_string(pty.slave) + " ";
    struct Case {
        const char* what;
        std::vector<std::string> refused;
        bool controlling;
        std::string seen;
    };
    const Case cases[] = {
        {"/proc", {}, false, proc + "-> copy"},
        {"no /proc: the terminal's name", {"/proc/"}, false, proc + name + " -> copy"},
        {"no /proc, no name: /dev/tty, the controlling terminal",
         {"/proc/", name},
         true,
         proc + name + " /dev/tty -> copy"},
        {"no /proc, no name, not the controlling terminal: /dev/tty is another one",
         {"/proc/", name},
         false,
         proc + name + " -> none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refused = c.refused;
        tried.clear();
        EXPECT_EQ(copy_in_child(pty, c.controlling), c.seen);
    }
}

}  // namespace
}  // namespace briskelm
