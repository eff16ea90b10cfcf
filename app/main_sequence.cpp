#include "app/main_sequence.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "app/drop_file.h"
#include "app/title_block.h"
#include "console/console.h"
#include "console/line_input.h"
#include "console/pc_colours.h"
#include "runtime/frame.h"
#include "runtime/message_table.h"

namespace briskelm {

namespace {

using namespace pc_colour;

// What the steps of the sequence work on.
struct Sequence {
    Console& console;
    LineInput& input;
    MainSequenceServices& services;
    MainTexts& texts;
};

// One service call of the sequence: where it returns to in the sequence's code (the offset
// that an error report names) and what it does.
struct Step {
    std::uint16_t return_offset;
    void (*run)(Sequence&);
};

// The sequence, in the order of its calls. Each call is declared here alone, so that none can
// be left out of the check below.
constexpr Step steps[] = {
    {0x0012, [](Sequence& s) { draw_title_block(s.console); }},
    {0x001E, [](Sequence& s) { s.console.set_colour(light_magenta, black); }},
    {0x002B, [](Sequence& s) { s.console.write_text("What is your name? :"); }},
    {0x0037, [](Sequence& s) { s.console.set_colour(light_red, black); }},
    {0x0052, [](Sequence& s) { read_line_input(s.input, "", false, true, {&s.texts.user_name}); }},
    {0x005E, [](Sequence& s) { s.console.set_colour(yellow, black); }},
    {0x006B, [](Sequence& s) { s.console.write_line(""); }},
    {0x0078,
     [](Sequence& s) {
         s.console.write_text("Making DOOR.SYS file...");
         // Shown before the file is written, which may take a while on a slow disk.
         s.console.present();
     }},
    {0x0084,
     [](Sequence& s) {
         write_drop_files(s.services.files, s.services.clock, s.texts, s.services.options);
     }},
    {0x0090, [](Sequence& s) { s.console.set_colour(light_cyan, black); }},
    {0x009D, [](Sequence& s) { s.console.write_line(" Done..."); }},
    {0x00A9, [](Sequence& s) { s.console.set_colour(light_grey, black); }},
    {0x00AE, [](Sequence&) { end_program(); }},
};

// A report tells the calls apart by their offsets alone, and the offsets of one piece of code
// rise with the calls in it.
static_assert(std::ranges::adjacent_find(steps, std::greater_equal{}, &Step::return_offset) ==
                  std::ranges::end(steps),
              "the call-site offsets must rise in the order of the calls, each one unique");

}  // namespace

void run_main_sequence(Frame& frame, MainSequenceServices& services, MainTexts& texts) {
    LineInput input{services.console, services.keys, message_text};
    Sequence sequence{services.console, input, services, texts};
    for (const Step& step : steps) frame.call(step.return_offset, [&] { step.run(sequence); });
    end_program();  // not reached: the last step ends the run
}

}  // namespace briskelm
