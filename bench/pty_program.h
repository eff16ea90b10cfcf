// A program run in a pseudo-terminal for the measurements that need a real terminal: keys are
// written to it, its output is fed to libvterm, and the cells and the cursor are read back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace briskelm::bench {

using Clock = std::chrono::steady_clock;

class PtyProgram {
public:
    // Starts argv in directory under forkpty, in a terminal of rows x columns with TERM,
    // LANG and COLORTERM as an ordinary xterm-like terminal has them. Throws when it cannot.
    PtyProgram(const std::vector<std::string>& argv, const std::string& directory, int rows = 25,
               int columns = 80);
    // Kills the program if it still runs, and reaps it.
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Writes the bytes as typed; they are written whole before this returns.
    void send(std::string_view bytes);
    // Takes in output until condition holds; false at the deadline or once the program can
    // write no more.
    bool wait_for(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    // Waits for the program's end; its wait status, or nothing at the deadline.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);

    // The character of a cell (1-based), 0 for one never written.
    char32_t cell(int row, int column) const;
    int cursor_row() const;  // 1-based
    int cursor_column() const;
    bool cursor_visible() const { return cursor_visible_; }
    // Bytes the program has written so far.
    std::size_t bytes_received() const { return bytes_received_; }

private:
    struct VTermDeleter {
        void operator()(VTerm* vt) const;
    };
    friend struct PtyProgramCallbacks;

    // Reads what is waiting without blocking; false once the terminal is closed.
    bool take_output();

    pid_t pid_ = -1;
    int master_ = -1;
    std::unique_ptr<VTerm, VTermDeleter> vt_;
    VTermScreen* screen_ = nullptr;
    std::string answers_;  // the emulator's replies to queries, to be written to the program
    bool cursor_visible_ = true;
    bool closed_ = false;
    std::optional<int> status_;
    std::size_t bytes_received_ = 0;
};

}  // namespace briskelm::bench
