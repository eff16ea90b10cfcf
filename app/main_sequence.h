// The program's own run, from the title block to the end.
#pragma once

#include "app/main_texts.h"
#include "app/run_options.h"

namespace briskelm {

class Clock;
class Console;
class Frame;
class KeyInput;
class OutputFiles;

struct MainSequenceServices {
    Console& console;
    KeyInput& keys;
    OutputFiles& files;
    const Clock& clock;
    const RunOptions& options;  // what the command line chose for the drop files
};

// Draws the title block, asks for the caller's name, writes the drop files and ends the
// program.
// It does not return: its last step is end_program.
[[noreturn]] void run_main_sequence(Frame& frame, MainSequenceServices& services, MainTexts& texts);

}  // namespace briskelm
