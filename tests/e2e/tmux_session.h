// A program run in a pane of a tmux server of its own: a second, independent terminal emulator
// that the tests read through capture-pane.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/terminal_cell.h"
#include "e2e/tmux_capture.h"

namespace briskelm::e2e {

class TmuxSession {
public:
    // Whether tmux can be run here; tests skip when it cannot.
    static bool available();

    // Starts a server on a socket of its own, with no configuration file, and the command in a
    // detached session of the given size, LANG=C.UTF-8 and command.environment in its
    // environment. The pane stays after the program ends so that its status can be read.
    explicit TmuxSession(const Command& command, TerminalSize size = {});
    // Kills the server.
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys by tmux's names ("Enter", "C-c", "Left", "F1"), literal text, or exact bytes.
    void send_keys(const std::vector<std::string>& names);
    void send_literal(std::string_view text);
    void send_bytes(std::string_view bytes);

    // Polls the pane until condition holds; fails at the deadline with the screen in the message.
    ::testing::AssertionResult wait_for(const std::function<bool()>& condition, Duration timeout);
    // Waits for the program to end; nullopt at the deadline. The screen then reads as the
    // program left it.
    std::optional<ExitStatus> exit_status(Duration timeout);

    // The pane as last seen; a new look is taken after keys were sent. Rows and columns count
    // from 1. capture-pane reports no cell after the last one written on a row (even one
    // erased in a colour): those read as blanks in the default colours.
    TerminalCell cell(int row, int column) const;
    std::string row_text(int row) const;
    std::string screen_text() const;
    // Only while the program runs: tmux moves the cursor to announce the end.
    Position cursor() const;
    bool cursor_visible() const;

private:
    // One look at the pane.
    struct Snapshot {
        CellRows rows;
        Position cursor;
        bool cursor_visible = true;
        bool pane_closed = false;  // the program's side of the pty is closed
        // The program has ended and tmux has shown that it did: the screen is final.
        std::optional<ExitStatus> ended;
    };

    const Snapshot& current() const;
    Snapshot take_snapshot() const;
    // Runs tmux on this session's socket; throws std::runtime_error when it fails.
    std::string tmux(const std::vector<std::string>& arguments) const;

    std::string socket_;
    int server_pid_ = -1;
    std::string socket_path_;
    TerminalSize size_;
    EnvironmentChanges client_environment_;
    mutable std::optional<Snapshot> snapshot_;
};

}  // namespace briskelm::e2e
