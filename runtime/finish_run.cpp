#include "runtime/finish_run.h"

#include "console/console.h"
#include "core/key_input.h"
#include "files/output_files.h"
#include "runtime/exit_status.h"
#include "runtime/report.h"

namespace briskelm {

namespace {

// Every failing close takes its file out of the table, which holds at most 255 files, so the
// closing ends after that many passes even if files keep failing.
constexpr int most_closing_passes = 256;

// Output of the frame goes where the operating system's own output would: at the terminal's
// cursor, or byte for byte into redirected standard output.
void show(Console& console, const Text& text) {
    console.write_system_text(text);
    console.present();
}

void report_error(Frame& frame, RunServices& services, ErrorKey key, const Text& subject = {}) {
    frame.set_current_error(key);
    show(services.console, report_text(key, frame.call_site(), subject));
}

// Returns the signal that ended the wait, 0 when a key (or the end of input) ended it.
int show_key_prompt(RunServices& services) {
    show(services.console, key_prompt_text());
    const Ending waited = run_step([&] {
        if (services.pause) services.pause();
        services.keys.discard_waiting();
        (void)services.keys.wait_key();  // the end of input ends the wait as a key would
    });
    if (waited.kind == Ending::Kind::signal) return waited.signal_number;
    show(services.console, prompt_line_end());
    return 0;
}

void close_every_file(Frame& frame, RunServices& services) {
    for (int pass = 1; pass <= most_closing_passes; ++pass) {
        const Ending closing = run_step([&] { services.files.close_file({}); });
        if (closing.kind != Ending::Kind::error) return;
        report_error(frame, services, closing.key);
    }
}

}  // namespace

RunResult end_run(Frame& frame, RunServices& services, const Ending& ending) {
    // A failure while writing the ending's text must not keep the run from finishing.
    (void)run_step([&] {
        switch (ending.kind) {
            case Ending::Kind::error:
                report_error(frame, services, ending.key, ending.subject);
                break;
            case Ending::Kind::user_break:
                services.keys.discard_waiting();
                frame.set_current_error(error::break_key);
                show(services.console, break_text());
                break;
            case Ending::Kind::none:
            case Ending::Kind::program:
            case Ending::Kind::signal:
                frame.set_current_error(0);
                break;
        }
    });
    return finish_run(frame, services, ending.signal_number);
}

RunResult finish_run(Frame& frame, RunServices& services, int signal_number) {
    // Whatever fails on the way, the terminal is still put back below.
    (void)run_step([&] {
        close_every_file(frame, services);
        const ErrorKey key = frame.current_error();
        if (key >= error::first_start_up_failure) return;
        // A keyboard that failed cannot answer the prompt: it would end the run at once.
        if (signal_number == 0 && !services.keys.failed() &&
            key_prompt_due(key, frame.input_redirected(), frame.output_redirected()))
            signal_number = show_key_prompt(services);
        if (services.console.used()) services.console.restore_console();
    });
    // The platform took the terminal before the run started, so it is put back in every
    // ending, a start-up failure included.
    if (services.put_back) services.put_back();
    return RunResult{exit_status_for(frame.current_error()), signal_number};
}

}  // namespace briskelm
