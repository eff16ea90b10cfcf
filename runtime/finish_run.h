// The endings of the run: what each one writes, and the closing sequence that they share.
#pragma once

#include "runtime/frame.h"
#include "runtime/run_services.h"
#include "runtime/run_step.h"

namespace briskelm {

// Ends the run as ending says: an error sets current_error and writes its report, a break
// empties the keyboard and writes "*Break*", end_program and a signal write nothing; then
// finish_run.
RunResult end_run(Frame& frame, RunServices& services, const Ending& ending);

// The closing sequence of every ending: every open file is closed (an error on the way is
// reported below the first report and the closing starts over); unless a start-up failure is
// ending the run, the key prompt where due and the Console put back; then the platform's
// takeover is put back. A run ended by a signal, or whose keyboard failed, gets no key prompt.
RunResult finish_run(Frame& frame, RunServices& services, int signal_number = 0);

}  // namespace briskelm
