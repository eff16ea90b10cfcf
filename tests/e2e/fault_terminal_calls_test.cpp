// The terminal calls of a whole run made to fail for real, with strace's fault injection: the
// program runs under `strace -e inject=ioctl:error=...:when=N` (tcgetattr, tcsetattr, isatty and
// the window size are all ioctls) in a real pseudo-terminal. Interrupted anywhere, the run ends
// as without the fault, with DOOR.SYS written and the terminal's modes as they were; a keyboard
// that cannot be taken raw ends the run at once with one line on standard error and status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/briskelm_binary.h"
#include "e2e/expected_drop_file.h"
#include "e2e/keys.h"
#include "e2e/program_terminal.h"
#include "e2e/pty_session.h"
#include "e2e/run_steps.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

// Why fault injection cannot be tried here, or empty when it can.
std::string strace_missing() {
    if (std::system("command -v strace > /dev/null 2>&1") != 0) return "strace is not installed";
    if (std::system("strace -f -o /dev/null -e trace=none /bin/true > /dev/null 2>&1") != 0) {
        return "strace cannot trace here (ptrace is not permitted)";
    }
    return {};
}

struct Injection {
    std::string error;  // "EINTR", "EIO"; empty: no fault, the calls traced
    int at = 0;         // the at-th ioctl of the program fails
};

std::filesystem::path trace_file(const RunRecord& record) {
    return record.dir / "trace";
}
std::filesystem::path stderr_file(const RunRecord& record) {
    return record.dir / "stderr";
}

// BRISKELM in directory under strace, its standard error kept apart from the terminal.
Command briskelm_under_strace(const std::filesystem::path& directory, const RunRecord& record,
                              const Injection& injection) {
    // A sanitized build's LeakSanitizer stops the threads with ptrace at exit, which cannot be
    // done under strace; the leak check is left to the runs without strace.
    std::string script =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
        "exec strace -f -e trace=ioctl ";
    if (injection.error.empty()) {
        script += "-o '" + trace_file(record).string() + "' ";
    } else {
        script += "-o /dev/null -e inject=ioctl:error=" + injection.error +
                  ":when=" + std::to_string(injection.at) + " ";
    }
    script += "\"$0\" 2> '" + stderr_file(record).string() + "'";
    return recorded_briskelm_in(directory, record, script);
}

// The kind of each ioctl the program made, in order, from strace's trace.
std::vector<std::string> ioctls_of(const std::filesystem::path& trace) {
    std::vector<std::string> kinds;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto call = line.find("ioctl(");
        if (call == std::string::npos) continue;
        std::string kind = "other";
        for (const char* name : {"TCSETS", "TCGETS", "TIOCGWINSZ", "TIOCGPGRP"}) {
            if (line.find(name, call) != std::string::npos) kind = name;
        }
        kinds.push_back(kind);
    }
    return kinds;
}

class FaultTerminalCallsTest : public InTempDir {
protected:
    void SetUp() override {
        if (const std::string why = strace_missing(); !why.empty()) GTEST_SKIP() << why;
    }

    // A run in which John is typed and Enter pressed once the question shows: it must end as
    // a run without a fault does, with the terminal handed back as it was.
    void expect_a_whole_run(const Injection& injection, const RunRecord& record) {
        const RunDates dates;
        TempDir run_dir;
        PtySession s(briskelm_under_strace(run_dir.path(), record, injection));
        const auto slave = SlaveSide::open(record);
        ASSERT_TRUE(slave);
        ASSERT_TRUE(wait_for_question(s));
        s.send("John");
        s.send(keys::enter);
        EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(0));
        EXPECT_TRUE(dates.is_drop_file(read_file(run_dir / "DOOR.SYS"), "JOHN"));
        EXPECT_EQ(trimmed_row(s, 10), std::string(progress) + std::string(done));
        EXPECT_EQ(read_file(stderr_file(record)), "");
        expect_terminal_put_back(s, *slave);
    }
};

// A run without a fault, traced: the program's ioctls in order.
std::vector<std::string> traced_ioctls() {
    RunRecord record;
    TempDir run_dir;
    PtySession s(briskelm_under_strace(run_dir.path(), record, {}));
    if (!wait_for_question(s)) return {};
    s.send("John");
    s.send(keys::enter);
    if (s.exit_status(10s) != ExitStatus::exited(0)) return {};
    return ioctls_of(trace_file(record));
}

TEST_F(FaultTerminalCallsTest, AnyTerminalCallInterruptedOnceChangesNothing) {
    const std::vector<std::string> ioctls = traced_ioctls();
    ASSERT_FALSE(ioctls.empty()) << "the traced run without a fault did not finish";
    for (std::size_t at = 1; at <= ioctls.size(); ++at) {
        SCOPED_TRACE("EINTR at ioctl " + std::to_string(at) + " of " +
                     std::to_string(ioctls.size()) + ", " + ioctls[at - 1]);
        RunRecord record;
        expect_a_whole_run({"EINTR", static_cast<int>(at)}, record);
    }
}

// The position of the n-th ioctl of a kind (counted from 1), or 0.
int position_of(const std::vector<std::string>& ioctls, const std::string& kind, int n) {
    for (std::size_t i = 0; i < ioctls.size(); ++i) {
        if (ioctls[i] == kind && --n == 0) return static_cast<int>(i + 1);
    }
    return 0;
}

int last_position_of(const std::vector<std::string>& ioctls, const std::string& kind) {
    for (std::size_t i = ioctls.size(); i > 0; --i) {
        if (ioctls[i - 1] == kind) return static_cast<int>(i);
    }
    return 0;
}

TEST_F(FaultTerminalCallsTest, RawModeFailingAtStartEndsTheRunAtOnceWithALineOnStandardError) {
    const std::vector<std::string> ioctls = traced_ioctls();
    const int raw_mode = position_of(ioctls, "TCSETS", 1);
    ASSERT_NE(raw_mode, 0) << "no tcsetattr in the traced run";

    RunRecord record;
    PtySession s(briskelm_under_strace(dir.path(), record, {"EIO", raw_mode}));
    const auto slave = SlaveSide::open(record);
    ASSERT_TRUE(slave);
    EXPECT_EQ(s.exit_status(10s), ExitStatus::exited(1));
    EXPECT_EQ(read_file(stderr_file(record)),
              "briskelm: cannot set up the terminal: Input/output error\n");
    EXPECT_EQ(s.received(), "") << "nothing is drawn";
    EXPECT_FALSE(read_file(dir / "DOOR.SYS"));
    EXPECT_EQ(slave->modes(), slave->modes_before());
}

TEST_F(FaultTerminalCallsTest, OtherCallsFailingForGoodDegradeAndTheRunEnds) {
    const std::vector<std::string> ioctls = traced_ioctls();
    struct Case {
        const char* name;
        int at;
    };
    const Case cases[] = {
        // The size cannot be read: the run draws 80 by 25, which this terminal is.
        {"the window size", position_of(ioctls, "TIOCGWINSZ", 1)},
        // The modes are set again by the Terminal's destructor, the last ending.
        {"putting the modes back", last_position_of(ioctls, "TCSETS")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.at, 0) << "no such call in the traced run";
        RunRecord record;
        expect_a_whole_run({"EIO", c.at}, record);
    }
}

}  // namespace
}  // namespace briskelm::e2e
