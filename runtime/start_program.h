// The program's entry into the frame of the run.
#pragma once

#include <functional>

#include "runtime/frame.h"
#include "runtime/run_services.h"

namespace briskelm {

using MainSequence = std::function<void(Frame&)>;

// Starts the Console, runs the main sequence once and ends the run through whichever ending
// it reaches (end_program, a run-time error, a break, a signal); every ending unwinds to here
// and runs finish_run exactly once. The result's exit status tells which ending it was.
RunResult start_program(RunServices& services, const MainSequence& main_sequence);

}  // namespace briskelm
