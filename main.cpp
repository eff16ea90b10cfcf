// BRISKELM: makes a DOOR.SYS drop file so that a door program can be started locally.
// main() only wires the run's objects to their POSIX versions (posix/); start_program runs it.
#include <fcntl.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/door_plan.h"
#include "app/door_report.h"
#include "app/drop_file.h"
#include "app/line_report.h"
#include "app/main_sequence.h"
#include "app/shown_text.h"
#include "check/check_run.h"
#include "console/console.h"
#include "core/screen.h"
#include "files/output_files.h"
#include "posix/descriptor_write.h"
#include "posix/door/door_run.h"
#include "posix/door/door_wait.h"
#include "posix/door/line_relay.h"
#include "posix/file_system/posix_file_reader.h"
#include "posix/file_system/posix_file_system.h"
#include "posix/file_system/whole_file.h"
#include "posix/inputs/argument_reader.h"
#include "posix/inputs/redirected_key_input.h"
#include "posix/inputs/tty_key_input.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_flags.h"
#include "posix/posix_clock.h"
#include "posix/stdout_stream.h"
#include "posix/tty/environment.h"
#include "posix/tty/terminal.h"
#include "posix/tty/terminal_display.h"
#include "runtime/exit_status.h"
#include "runtime/start_program.h"
#include "terminal/door_translation.h"

namespace {

using namespace briskelm;

// The PC screen that the run emulates: 80 columns, or 40 where the terminal is too narrow for
// 80 but takes 40; always 25 rows (a shorter terminal shows the rows around the cursor).
Screen make_screen(const Terminal& terminal) {
    const auto size = terminal.size();
    const int columns = size && size->columns < 80 && size->columns >= 40 ? 40 : 80;
    return Screen(25, columns);
}

// The key prompt's pause: long enough that keys typed at the moment of the error do not
// answer it, short enough not to be felt as a hang.
void key_prompt_pause() {
    const timespec half_a_second{0, 500'000'000};
    nanosleep(&half_a_second, nullptr);
}

std::unique_ptr<KeyInput> make_key_input(bool input_redirected, const Terminal& terminal,
                                         const RenderOptions& options, TerminalDisplay& display) {
    auto repaint = [&display] { display.repaint(); };
    if (input_redirected) return std::make_unique<RedirectedKeyInput>(STDIN_FILENO, repaint);
    const InputCodeset codeset = options.glyphs == RenderOptions::Glyphs::cp437_bytes
                                     ? InputCodeset::cp437
                                     : InputCodeset::utf8;
    return std::make_unique<TtyKeyInput>(terminal.input_fd(), codeset, repaint);
}

// A standard descriptor closed by the caller is opened on /dev/null, so that DOOR.SYS can never
// be given descriptor 1 and receive what the run writes to standard output.
void fill_closed_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) (void)open("/dev/null", O_RDWR);
    }
}

// Writes an answer that ends the process: its text for standard output, then standard error's.
// A text that cannot be written is a failure, not a success: the message says so and the
// status is failed_status.
int write_answer(std::string_view output, std::string_view error, int status, int failed_status) {
    if (!write_all(STDOUT_FILENO, output)) {
        const std::string message =
            std::string("briskelm: write error: ") + std::strerror(errno) + "\n";
        (void)write_all(STDERR_FILENO, message);
        return failed_status;
    }
    (void)write_all(STDERR_FILENO, error);
    return status;
}

// The answer to --help, --version or a refused argument: `briskelm --help >/dev/full` ends
// with status 1.
int answer_command_line(const CommandLine& answer) {
    return write_answer(answer.standard_output, answer.standard_error, answer.exit_status, 1);
}

// briskelm --check: the files judged, nothing drawn and no terminal mode changed. A report
// that cannot be written ends with status 2, as a file that cannot be read does: 1 would say
// that a problem was found.
int answer_check(const CheckRequest& request) {
    PosixFileReader reader;
    const CheckStyle style{request.json, !request.json && colour_wanted(STDOUT_FILENO)};
    const CheckAnswer answer = run_check(request.files, reader, style);
    return write_answer(answer.standard_output, answer.standard_error, answer.exit_status,
                        usage_exit_status);
}

// How the drop files' part of a run ended, and what the door that may follow needs of it.
struct DropFilesMade {
    RunResult result;
    bool terminal_speaks_cp437 = false;
    std::vector<DropFile> written;  // the files as the run wrote them, after end_program
};

// The run as it is without a door: the title, the question, the drop files, and every ending.
// Every object of it is gone when it returns: the terminal put back, the files closed.
DropFilesMade make_drop_files(const CommandLine& command_line) {
    const TerminalDescriptors descriptors = choose_terminal_descriptors();
    const bool input_redirected = descriptors.input_redirected();
    const bool output_redirected = descriptors.output_redirected();

    Terminal terminal(descriptors);  // raw mode, signal handlers; put back on every ending
    if (const int error = terminal.setup_error(); error != 0) {
        report_terminal_setup_failure(error);
        return {{failure_exit_status, 0}, false, {}};
    }
    const TerminalEnvironment environment =
        read_terminal_environment(!(input_redirected && output_redirected));
    const RenderOptions render_options = render_options_for(environment);
    TerminalDisplay display(terminal, render_options);
    StdoutStream standard_output;
    Screen screen = make_screen(terminal);
    Console console(screen, display, standard_output);
    const auto keys = make_key_input(input_redirected, terminal, render_options, display);
    PosixFileSystem file_system;
    OutputFiles files(file_system);
    PosixClock clock;
    MainTexts texts;
    MainSequenceServices app{console, *keys, files, clock, command_line.options};

    RunServices services{console,
                         files,
                         *keys,
                         input_redirected,
                         output_redirected,
                         key_prompt_pause,
                         [&terminal] { terminal.put_back(); },
                         [] { return static_cast<int>(signal_flags::termination_signal); }};
    const RunResult result =
        start_program(services, [&](Frame& frame) { run_main_sequence(frame, app, texts); });
    const bool cp437 = render_options.glyphs == RenderOptions::Glyphs::cp437_bytes;
    if (result.exit_code != 0 || result.signal_number != 0) return {result, cp437, {}};
    return {result, cp437, drop_files_for(texts, command_line.options)};
}

// A text of code page 437 bytes on standard error, shown as the door's screen was.
void write_report(const std::string& report, bool terminal_speaks_cp437) {
    if (terminal_speaks_cp437) {
        (void)write_all(STDERR_FILENO, report);
        return;
    }
    DoorOutputTranslator translator;
    std::string shown;
    translator.translate(report, shown);
    (void)write_all(STDERR_FILENO, shown);
}

// A door on a socket, at a line speed or with its carrier lost runs on a line of its own; none
// when the options ask for none of these, or for a local door on redirected handles, which runs
// on them as they are.
std::optional<LineRun> run_on_line_if_asked(const CommandLine& command_line, const DoorPlan& plan) {
    const RunOptions& options = command_line.options;
    const bool local = options.comm == CommType::local;
    if (local && !options.baud && !command_line.door.hangup_after) return std::nullopt;
    if (local && plan.terminal != DoorTerminal::own_pseudo_terminal) return std::nullopt;
    DoorLine line;
    line.kind = local                              ? DoorLine::Kind::pseudo_terminal
                : options.comm == CommType::socket ? DoorLine::Kind::socket
                                                   : DoorLine::Kind::telnet;
    line.translate = plan.translation == DoorTranslation::cp437_to_utf8;
    line.baud = options.baud;
    if (command_line.door.hangup_after) {
        line.hang_up_after = std::chrono::seconds(*command_line.door.hangup_after);
    }
    line.handle = door_line_handle;
    // A door that speaks UTF-8 is told the user's own terminal; others a PC's ANSI screen.
    const char* term = std::getenv("TERM");
    line.terminal_type = command_line.door.utf8 && term != nullptr ? term : "ANSI";
    return run_door_on_line(plan.command, plan.task, line);
}

// The door, once the drop files are written and closed: started, run to its end, and reported
// on. The run's status is then the door's.
int run_door(const CommandLine& command_line, const DropFilesMade& made) {
    const PosixFileSystem file_system;
    const std::optional<Text> directory =
        file_system.current_directory(file_system.current_drive());
    if (!directory) {
        (void)write_all(STDERR_FILENO, "briskelm: cannot tell the current directory: " +
                                           std::string(std::strerror(errno)) + "\n");
        return failure_exit_status;
    }
    const DoorPlaces places = door_places(*directory, command_line.options);
    const bool terminal_speaks_cp437 = made.terminal_speaks_cp437;
    const bool on_terminal = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
    const DoorPlan plan = plan_door(command_line.door, command_line.options, places, on_terminal,
                                    terminal_speaks_cp437);
    const std::optional<LineRun> on_line = run_on_line_if_asked(command_line, plan);
    const DoorRun run =
        on_line ? on_line->run
        : plan.terminal == DoorTerminal::own_pseudo_terminal
            ? run_door_on_own_terminal(plan.command, plan.task,
                                       plan.translation == DoorTranslation::cp437_to_utf8)
            : run_door_on_standard_handles(plan.command, plan.task);
    if (run.terminal_error != 0) {
        report_terminal_setup_failure(run.terminal_error);
        return failure_exit_status;
    }
    if (run.start_error != 0) {
        // As env says it: the door's name and the reason; 127 when it is not there at all.
        (void)write_all(STDERR_FILENO, "briskelm: '" + shown_text(plan.command.front()) +
                                           "': " + std::strerror(run.start_error) + "\n");
        return run.start_error == ENOENT ? 127 : 126;
    }
    if (!command_line.door.quiet) {
        std::string report;
        for (const DropFile& file : made.written) {
            report += drop_file_report(file, read_whole_file(places.directory + file.file_name));
        }
        const int wait_status = run.wait_status;
        DoorEnding ending;
        ending.exit_status = exit_status_of(wait_status);
        if (WIFSIGNALED(wait_status)) {
            ending.signal = WTERMSIG(wait_status);
            if (const char* name = ::sigabbrev_np(ending.signal)) ending.signal_name = name;
        }
        ending.ran = run.ran;
        if (on_line && on_line->carrier.lost) {
            const CarrierLoss& carrier = on_line->carrier;
            report += carrier_loss_report({carrier.after, carrier.door_took,
                                           run.termination_signal != 0, carrier.ended_by_run});
        }
        report += door_ending_report(ending);
        write_report(report, terminal_speaks_cp437);
    }
    if (run.termination_signal != 0) die_by_signal(run.termination_signal);
    return exit_status_of(run.wait_status);
}

}  // namespace

int main(int argc, char** argv) {
    fill_closed_standard_descriptors();
    const std::vector<ReadArgument> arguments = read_arguments(argc, argv);
    const CommandLine command_line = read_command_line(arguments, BRISKELM_VERSION);
    if (command_line.check) return answer_check(*command_line.check);
    if (!command_line.run) return answer_command_line(command_line);
    // A file-size limit is a full disk for DOOR.SYS (error 61), not the end of the process.
    std::signal(SIGXFSZ, SIG_IGN);

    const DropFilesMade made = make_drop_files(command_line);
    if (made.result.signal_number != 0) die_by_signal(made.result.signal_number);
    // After an error or a break the door is not started: the status is the run's own.
    if (command_line.door.command.empty() || made.result.exit_code != 0) {
        return made.result.exit_code;
    }
    return run_door(command_line, made);
}
