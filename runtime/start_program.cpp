#include "runtime/start_program.h"

#include "console/console.h"
#include "runtime/finish_run.h"
#include "runtime/run_step.h"

namespace briskelm {

RunResult start_program(RunServices& services, const MainSequence& main_sequence) {
    Frame frame(services.input_redirected, services.output_redirected, services.termination_signal);
    const Ending ending = run_step([&] {
        services.console.start_console(services.output_redirected);
        main_sequence(frame);
    });
    // A main sequence that returns ends the run as end_program does.
    return end_run(frame, services, ending);
}

}  // namespace briskelm
