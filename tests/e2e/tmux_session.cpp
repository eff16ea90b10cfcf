#include "e2e/tmux_session.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "e2e/process_run.h"

namespace briskelm::e2e {

namespace {

constexpr Duration command_timeout = 10s;
// tmux has no way to wait for output: the pane is looked at again after this pause.
constexpr Duration poll_interval = 10ms;
const std::string target = "e2e";
// The first words tmux writes on the bottom row when a pane's program ends (remain-on-exit).
constexpr std::string_view dead_notice = "Pane is dead";

std::string unique_socket_name() {
    static std::atomic<int> count{0};
    return "briskelm-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count);
}

std::string text_of(const std::vector<TerminalCell>& row) {
    std::string text;
    for (const auto& cell : row) text += cell.text;
    return text;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

}  // namespace

bool TmuxSession::available() {
    static const bool found = [] {
        try {
            return run_redirected({{"tmux", "-V"}, {}, {}}, RedirectedInput::dev_null(),
                                  command_timeout)
                       .status == ExitStatus::exited(0);
        } catch (const std::runtime_error&) {
            return false;
        }
    }();
    return found;
}

TmuxSession::TmuxSession(const Command& command, TerminalSize size)
    : socket_(unique_socket_name()), size_(size) {
    // The server takes its global environment from the client that starts it.
    client_environment_ = {{"TMUX", std::nullopt},        {"STY", std::nullopt},
                           {"MLTERM", std::nullopt},      {"LANG", "C.UTF-8"},
                           {"LC_ALL", std::nullopt},      {"COLORTERM", std::nullopt},
                           {"VTE_VERSION", std::nullopt}, {"KONSOLE_VERSION", std::nullopt}};
    for (const auto& [name, value] : command.environment) client_environment_[name] = value;

    // remain-on-exit must be on before the program starts, which may end at once.
    std::vector<std::string> arguments = {"set-option", "-g", "remain-on-exit", "on", ";"};
    arguments.insert(arguments.end(), {"new-session", "-d", "-s", target});
    arguments.insert(arguments.end(), {"-x", std::to_string(size.columns)});
    arguments.insert(arguments.end(), {"-y", std::to_string(size.rows)});
    arguments.insert(arguments.end(), {"-e", "LANG=C.UTF-8"});
    for (const auto& [name, value] : command.environment) {
        if (value) arguments.insert(arguments.end(), {"-e", name + "=" + *value});
    }
    if (!command.directory.empty()) {
        arguments.insert(arguments.end(), {"-c", command.directory.string()});
    }
    arguments.push_back("--");
    arguments.insert(arguments.end(), command.argv.begin(), command.argv.end());
    // The server's process and socket, for the destructor and for the nudge in exit_status.
    arguments.insert(arguments.end(), {";", "display-message", "-p", "#{pid} #{socket_path}"});
    const std::string answer = tmux(arguments);
    const auto blank = answer.find(' ');
    server_pid_ = std::stoi(answer.substr(0, blank));
    socket_path_ = answer.substr(blank + 1, answer.find('\n') - blank - 1);
}

TmuxSession::~TmuxSession() {
    try {
        tmux({"kill-server"});
    } catch (const std::exception&) {
        kill(server_pid_, SIGTERM);
    }
    if (!socket_path_.empty()) unlink(socket_path_.c_str());  // tmux leaves it behind
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) const {
    Command command{{"tmux", "-u", "-L", socket_, "-f", "/dev/null"}, {}, client_environment_};
    command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
    const RunResult run = run_redirected(command, RedirectedInput::dev_null(), command_timeout);
    if (run.status != ExitStatus::exited(0)) {
        throw std::runtime_error("tmux " + arguments.front() + " failed: " + run.err);
    }
    return run.out;
}

void TmuxSession::send_keys(const std::vector<std::string>& names) {
    std::vector<std::string> arguments = {"send-keys", "-t", target};
    arguments.insert(arguments.end(), names.begin(), names.end());
    tmux(arguments);
    snapshot_.reset();
}

void TmuxSession::send_literal(std::string_view text) {
    tmux({"send-keys", "-t", target, "-l", std::string(text)});
    snapshot_.reset();
}

void TmuxSession::send_bytes(std::string_view bytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", target, "-H"};
    for (const unsigned char b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        arguments.emplace_back(hex);
    }
    tmux(arguments);
    snapshot_.reset();
}

TmuxSession::Snapshot TmuxSession::take_snapshot() const {
    // One tmux command list, so that the state and the screen are read at the same moment.
    // The capture starts one line up in the history: when tmux announces the end it scrolls
    // the whole screen up by one row, and the program's screen is then that line and all
    // rows but the last.
    const std::string out = tmux({"display-message", "-p", "-t", target,
                                  "#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}|"
                                  "#{cursor_x}|#{cursor_y}|#{cursor_flag}",
                                  ";", "capture-pane", "-p", "-e", "-N", "-S", "-1", "-t", target});
    const auto line_end = out.find('\n');
    const auto fields = split(out.substr(0, line_end), '|');
    if (line_end == std::string::npos || fields.size() != 6) {
        throw std::runtime_error("unexpected answer from tmux: " + out);
    }
    CellRows lines = parse_capture(std::string_view(out).substr(line_end + 1));
    const auto rows = static_cast<std::size_t>(size_.rows);
    if (lines.size() < rows) throw std::runtime_error("tmux captured too few rows: " + out);

    Snapshot snapshot;
    const bool announced =
        fields[0] == "1" && lines.size() > rows && text_of(lines.back()).starts_with(dead_notice);
    if (announced) {
        lines.resize(rows);
        snapshot.ended = !fields[2].empty() ? ExitStatus::killed_by(std::stoi(fields[2]))
                                            : ExitStatus::exited(std::stoi(fields[1]));
    } else {
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(rows));
    }
    snapshot.pane_closed = fields[0] == "1";
    snapshot.rows = std::move(lines);
    snapshot.cursor = {std::stoi(fields[4]) + 1, std::stoi(fields[3]) + 1};
    snapshot.cursor_visible = fields[5] == "1";
    return snapshot;
}

const TmuxSession::Snapshot& TmuxSession::current() const {
    if (!snapshot_) snapshot_ = take_snapshot();
    return *snapshot_;
}

::testing::AssertionResult TmuxSession::wait_for(const std::function<bool()>& condition,
                                                 Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        snapshot_ = take_snapshot();
        if (condition()) return ::testing::AssertionSuccess();
        if (snapshot_->ended || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(poll_interval);
    }
    auto failure = ::testing::AssertionFailure();
    if (snapshot_->ended) {
        failure << "the program ended";
    } else {
        failure << "timed out after " << timeout.count() << " ms";
    }
    return failure << " before the condition held; the pane:\n" << numbered_rows(screen_text());
}

std::optional<ExitStatus> TmuxSession::exit_status(Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        snapshot_ = take_snapshot();
        if (snapshot_->ended) return snapshot_->ended;
        if (Clock::now() >= deadline) return std::nullopt;
        // The program's side of the pane is closed but tmux has not reaped it: Debian's tmux
        // is built with libutempter, whose own SIGCHLD handler can swallow the signal
        // (tmux issue 311). Another SIGCHLD makes the server reap it.
        if (snapshot_->pane_closed) kill(server_pid_, SIGCHLD);
        std::this_thread::sleep_for(poll_interval);
    }
}

TerminalCell TmuxSession::cell(int row, int column) const {
    const auto& cells = current().rows.at(static_cast<std::size_t>(row - 1));
    const auto index = static_cast<std::size_t>(column - 1);
    return index < cells.size() ? cells[index] : TerminalCell{};
}

std::string TmuxSession::row_text(int row) const {
    std::string text;
    for (int column = 1; column <= size_.columns; ++column) text += cell(row, column).text;
    return text;
}

std::string TmuxSession::screen_text() const {
    std::string text;
    for (int row = 1; row <= size_.rows; ++row) text += row_text(row) + "\n";
    return text;
}

Position TmuxSession::cursor() const {
    return current().cursor;
}

bool TmuxSession::cursor_visible() const {
    return current().cursor_visible;
}

}  // namespace briskelm::e2e
