// A program run in a real pseudo-terminal whose screen is kept by libvterm, an emulator
// independent of the program: what the program wrote is read back cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "e2e/child_process.h"
#include "e2e/terminal_cell.h"

struct VTerm;
struct VTermScreen;

namespace briskelm::e2e {

class PtySession {
public:
    // Starts the command under forkpty. Its environment is the test's with TERM=xterm-256color,
    // LANG=C.UTF-8, and COLORTERM and LC_ALL removed, then command.environment applied.
    explicit PtySession(const Command& command, TerminalSize size = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Input: bytes as typed (see keys.h); a signal to the program; a new window size, which the
    // kernel announces to the program with SIGWINCH.
    void send(std::string_view bytes);
    void send_signal(int sig);
    void resize(TerminalSize size);

    // Takes in the program's output until condition holds. Fails at the deadline, or as soon as
    // the program can write no more, with the screen in the message.
    ::testing::AssertionResult wait_for(const std::function<bool()>& condition, Duration timeout);
    // Waits for the program to end and takes in all it wrote; nullopt at the deadline.
    std::optional<ExitStatus> exit_status(Duration timeout);

    // The screen as the output so far left it. Rows and columns count from 1.
    TerminalCell cell(int row, int column) const;
    std::string row_text(int row) const;  // all columns, never-written cells as spaces
    std::string screen_text() const;      // every row, '\n' after each
    Position cursor() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool cursor_blinking() const { return cursor_blinking_; }
    CursorShape cursor_shape() const { return cursor_shape_; }
    bool alternate_screen() const { return alternate_screen_; }
    int bells() const { return bells_; }
    TerminalSize size() const { return size_; }
    // Every byte the program wrote, as it came.
    const std::string& received() const { return received_; }

private:
    struct VTermDeleter {
        void operator()(VTerm* vt) const;
    };
    friend struct PtySessionCallbacks;

    // Reads what is waiting on the master side into the emulator, without blocking.
    void take_output();
    // Waits up to the deadline for output or room to write (and, with until_exit, for the
    // program's end), and handles what came.
    void wait_once(Clock::time_point deadline, bool until_exit);
    // Writes what is queued for the program (keys and the emulator's answers) as far as it goes.
    void write_pending();

    TerminalSize size_;
    int master_ = -1;
    std::unique_ptr<VTerm, VTermDeleter> vt_;
    VTermScreen* screen_ = nullptr;
    std::unique_ptr<Child> child_;

    std::string received_;
    std::string to_program_;      // keys and answers to queries, not yet written
    bool output_closed_ = false;  // the slave side is closed: the screen can no longer change
    bool cursor_visible_ = true;
    bool cursor_blinking_ = true;
    CursorShape cursor_shape_ = CursorShape::block;
    bool alternate_screen_ = false;
    int bells_ = 0;
};

}  // namespace briskelm::e2e
