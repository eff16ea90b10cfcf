// The program's own run, from the title block to the end.
#pragma once

#include "app/main_texts.h"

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
};

// Draws the title block, asks for the caller's name, writes DOOR.SYS and ends the program.
// It does not return: its last step is end_program.
[[noreturn]] void run_main_sequence(Frame& frame, MainSequenceServices& services, MainTexts& texts);

}  // namespace briskelm
