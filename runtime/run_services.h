// What the frame of the run is given by the program's entry: the run's objects and the
// platform's part of start-up and termination.
#pragma once

#include <functional>

namespace briskelm {

class Console;
class OutputFiles;
class KeyInput;

struct RunServices {
    Console& console;
    OutputFiles& files;
    KeyInput& keys;          // the key prompt's key
    bool input_redirected;   // standard input is not the terminal
    bool output_redirected;  // standard output is not the terminal
    // The key prompt's pause before it waits, so that keys typed in the moment of the error
    // do not answer the prompt.
    std::function<void()> pause;
    // Puts back what the platform took over before the run (terminal modes, signal
    // dispositions); runs once, in every ending.
    std::function<void()> put_back;
    // The signal (SIGTERM, SIGHUP) that has asked the run to end, 0 for none. Looked at after
    // every service call of the main sequence, so that a signal that came while a call was
    // busy (writing DOOR.SYS, say) ends the run once that call is done.
    std::function<int()> termination_signal;
};

// How the run ended, for the program's entry.
struct RunResult {
    // 0 after end_program; the error's number after a report, 130 after a break (see
    // exit_status_for).
    int exit_code = 0;
    // The signal (SIGTERM, SIGHUP) that ended the run, 0 for none: the entry raises it again
    // once everything is put back, so that the parent sees the run end by that signal.
    int signal_number = 0;
};

}  // namespace briskelm
