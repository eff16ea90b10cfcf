// BRISKELM: makes a DOOR.SYS drop file so that a door program can be started locally.
// main() only wires the run's objects to their POSIX versions (posix/); start_program runs it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/main_sequence.h"
#include "check/check_run.h"
#include "console/console.h"
#include "core/screen.h"
#include "files/output_files.h"
#include "posix/descriptor_write.h"
#include "posix/file_system/posix_file_reader.h"
#include "posix/file_system/posix_file_system.h"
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

}  // namespace

int main(int argc, char** argv) {
    fill_closed_standard_descriptors();
    const std::vector<ReadArgument> arguments = read_arguments(argc, argv);
    const CommandLine command_line = read_command_line(arguments, BRISKELM_VERSION);
    if (command_line.check) return answer_check(*command_line.check);
    if (!command_line.run) return answer_command_line(command_line);

    const TerminalDescriptors descriptors = choose_terminal_descriptors();
    const bool input_redirected = descriptors.input_redirected();
    const bool output_redirected = descriptors.output_redirected();
    // A file-size limit is a full disk for DOOR.SYS (error 61), not the end of the process.
    std::signal(SIGXFSZ, SIG_IGN);

    Terminal terminal(descriptors);  // raw mode, signal handlers; put back on every ending
    if (const int error = terminal.setup_error(); error != 0) {
        report_terminal_setup_failure(error);
        return failure_exit_status;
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
    if (result.signal_number != 0) die_by_signal(result.signal_number);
    return result.exit_code;
}
