// Line input: one edited line, split into comma-separated text fields.
#pragma once

#include <functional>
#include <vector>

#include "core/endings.h"
#include "core/key_input.h"
#include "core/text.h"

namespace briskelm {

class Console;

struct LineInput {
    Console& console;
    KeyInput& keys;
    std::function<Text(ErrorKey)> message_text;  // the run's message table
};

// Writes the prompt (and "? " when asked), edits a line, writes an end of line when asked, and
// assigns the fields in order. A line that does not hold exactly fields.size() fields is
// refused with "Redo from start" and read again; the variables are changed only when a line is
// accepted. Does not return on a break or at the end of redirected input.
void read_line_input(LineInput& input, const Text& prompt, bool show_question_mark,
                     bool end_line_after, const std::vector<Text*>& fields);

}  // namespace briskelm
