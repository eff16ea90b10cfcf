// The fault tests' view of the terminal from the side that the program holds: BRISKELM started
// through a shell that records the pseudo-terminal's name, its modes as they were and the
// program's process id; the slave side opened by that name, so that the test can read the modes
// while the program runs, is stopped or has ended, and write to the terminal as another program
// sharing it would; and the check that a run has handed the terminal back.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/briskelm_binary.h"
#include "e2e/child_process.h"
#include "e2e/pty_session.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {

// What the shell in front of the program records, in a directory of its own (not the
// program's, which must hold nothing but what the program makes).
struct RunRecord {
    TempDir dir;

    std::filesystem::path tty_file() const { return dir / "tty"; }
    std::filesystem::path modes_file() const { return dir / "modes"; }
    std::filesystem::path pid_file() const { return dir / "pid"; }
    std::filesystem::path status_file() const { return dir / "status"; }

    // The first line of a recorded file, once the shell has written it whole.
    std::optional<std::string> line(const std::filesystem::path& file) const {
        const auto text = read_file(file);
        if (!text || !text->ends_with('\n')) return std::nullopt;
        return text->substr(0, text->find('\n'));
    }
};

// The shell lines that record the terminal's name and modes before anything else runs.
inline std::string record_terminal(const RunRecord& record) {
    return "tty > '" + record.tty_file().string() + "'; stty -g > '" +
           record.modes_file().string() + "'; ";
}

// BRISKELM in directory, started by a shell that records the terminal and then becomes the
// program (exec): the session's process is the program itself, so its exit status and the
// signals sent to it are the program's own.
// The script runs after the terminal is recorded, with "$0" for BRISKELM.
inline Command recorded_briskelm_in(const std::filesystem::path& directory, const RunRecord& record,
                                    const std::string& script = "exec \"$0\"") {
    return {{"/bin/sh", "-c", record_terminal(record) + script, briskelm_binary.string()},
            directory,
            {}};
}

// Terminal modes, compared field by field so that a failure names the field that differs.
struct TerminalModes {
    tcflag_t input = 0;
    tcflag_t output = 0;
    tcflag_t control = 0;
    tcflag_t local = 0;
    std::vector<cc_t> characters;

    static TerminalModes of(const termios& t) {
        return {t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag,
                std::vector<cc_t>(std::begin(t.c_cc), std::end(t.c_cc))};
    }
    // From the form `stty -g` prints: the four flag words, then every control character, in
    // hexadecimal, separated by colons.
    static std::optional<TerminalModes> parse_stty(const std::string& saved) {
        std::vector<unsigned long> fields;
        std::istringstream in(saved);
        for (std::string field; std::getline(in, field, ':');) {
            try {
                fields.push_back(std::stoul(field, nullptr, 16));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
        if (fields.size() < 4) return std::nullopt;
        TerminalModes modes{static_cast<tcflag_t>(fields[0]),
                            static_cast<tcflag_t>(fields[1]),
                            static_cast<tcflag_t>(fields[2]),
                            static_cast<tcflag_t>(fields[3]),
                            {}};
        for (std::size_t i = 4; i < fields.size(); ++i) {
            modes.characters.push_back(static_cast<cc_t>(fields[i]));
        }
        modes.characters.resize(NCCS);
        return modes;
    }
    bool canonical_with_echo() const { return (local & ICANON) != 0 && (local & ECHO) != 0; }

    friend bool operator==(const TerminalModes&, const TerminalModes&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const TerminalModes& m) {
    out << std::hex << "iflag " << m.input << ", oflag " << m.output << ", cflag " << m.control
        << ", lflag " << m.local << ", cc";
    for (cc_t c : m.characters) out << ' ' << static_cast<unsigned>(c);
    return out << std::dec;
}

// The slave side of the session's pseudo-terminal, opened by the name the shell recorded.
// Holding it keeps the terminal and its modes alive after the program has ended.
class SlaveSide {
public:
    // Waits until the shell has recorded the terminal's name, then opens it; fails the test
    // when it cannot.
    static std::optional<SlaveSide> open(const RunRecord& record, Duration timeout = 10s) {
        const auto deadline = Clock::now() + timeout;
        std::optional<std::string> name;
        while (!(name = record.line(record.tty_file())) || !record.line(record.modes_file())) {
            if (Clock::now() >= deadline) {
                ADD_FAILURE() << "the shell recorded no terminal";
                return std::nullopt;
            }
            usleep(10'000);  // a file written by another process: nothing to poll on
        }
        const int fd = ::open(name->c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            ADD_FAILURE() << "cannot open " << *name;
            return std::nullopt;
        }
        const auto before = TerminalModes::parse_stty(*record.line(record.modes_file()));
        if (!before) {
            ::close(fd);
            ADD_FAILURE() << "cannot read the recorded modes";
            return std::nullopt;
        }
        return SlaveSide(fd, *before);
    }

    SlaveSide(SlaveSide&& other) noexcept : fd_(other.fd_), before_(other.before_) {
        other.fd_ = -1;
    }
    SlaveSide& operator=(SlaveSide&&) = delete;
    ~SlaveSide() {
        if (fd_ >= 0) ::close(fd_);
    }

    // The modes as they were before the program started.
    const TerminalModes& modes_before() const { return before_; }
    // The modes the terminal has now.
    TerminalModes modes() const {
        termios t{};
        ::tcgetattr(fd_, &t);
        return TerminalModes::of(t);
    }
    // The terminal's output stopped and started again, as XOFF and XON do.
    void stop_output() const { ::tcflow(fd_, TCOOFF); }
    void start_output() const { ::tcflow(fd_, TCOON); }
    // The terminal's buffer filled up while nobody reads the other side, as on a connection
    // that stalls: from now on it takes no byte more until the session reads what came.
    void fill_output() const {
        const int flags = ::fcntl(fd_, F_GETFL);
        ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
        const std::string block(4096, ' ');
        while (::write(fd_, block.data(), block.size()) > 0) {
        }
        ::fcntl(fd_, F_SETFL, flags);
    }
    // Output to the terminal, as another program writing to it would make.
    void write(std::string_view bytes) const {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (put <= 0) return;
            done += static_cast<std::size_t>(put);
        }
    }

private:
    SlaveSide(int fd, TerminalModes before) : fd_(fd), before_(std::move(before)) {}

    int fd_;
    TerminalModes before_;
};

// Waits until the modes are those before the program started.
inline ::testing::AssertionResult wait_for_modes_before(const SlaveSide& slave, Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (slave.modes() != slave.modes_before()) {
        if (Clock::now() >= deadline) {
            return ::testing::AssertionFailure()
                   << "the modes are " << slave.modes() << "\nbut were " << slave.modes_before();
        }
        usleep(10'000);  // modes are set by another process: nothing to poll on
    }
    return ::testing::AssertionSuccess();
}

// After the run: the modes as they were, the cursor shown, and the terminal again doing its own
// wrapping and scrolling in plain colours. The last is seen by writing, as a program started
// next would, 81 letters on the second-last row: with auto-wrap on and the scrolling region
// reset, the 81st lands at the start of the last row, and every letter is in the terminal's
// default colours.
inline void expect_terminal_put_back(PtySession& s, const SlaveSide& slave) {
    EXPECT_EQ(slave.modes(), slave.modes_before());
    EXPECT_TRUE(s.cursor_visible());
    const int rows = s.size().rows;
    const int columns = s.size().columns;
    slave.write("\x1b[" + std::to_string(rows - 1) + ";1H" + std::string(columns + 1, 'w'));
    const std::string full_row(static_cast<std::size_t>(columns), 'w');
    EXPECT_TRUE(s.wait_for(
        [&] { return s.row_text(rows - 1) == full_row && s.row_text(rows).starts_with("w "); }, 5s))
        << "auto-wrap is off or the scrolling region is still set";
    const TerminalCell plain{"w", Colour::terminal_default(), Colour::terminal_default()};
    EXPECT_EQ(s.cell(rows - 1, 1), plain) << "the colours are not reset";
    EXPECT_EQ(s.cell(rows, 1), plain);
}

// Answers the key prompt: a key, again and again, until the program ends. Keys that arrive
// during the prompt's pause do not count, and the pause cannot be seen from outside.
inline std::optional<ExitStatus> press_keys_until_the_end(PtySession& s, Duration timeout = 10s) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        s.send("x");
        if (auto status = s.exit_status(100ms)) return status;
    }
    return std::nullopt;
}

}  // namespace briskelm::e2e
