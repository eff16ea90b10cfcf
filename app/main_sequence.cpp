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

// Where each service call of the sequence returns to in its code: the offsets that an error
// report names. They rise in the order of the calls.
namespace site {
constexpr std::uint16_t title_block = 0x0012;
constexpr std::uint16_t prompt_colour = 0x001E;
constexpr std::uint16_t prompt = 0x002B;
constexpr std::uint16_t input_colour = 0x0037;
constexpr std::uint16_t name_input = 0x0052;
constexpr std::uint16_t progress_colour = 0x005E;
constexpr std::uint16_t blank_row = 0x006B;
constexpr std::uint16_t progress = 0x0078;
constexpr std::uint16_t drop_file = 0x0084;
constexpr std::uint16_t done_colour = 0x0090;
constexpr std::uint16_t done = 0x009D;
constexpr std::uint16_t final_colour = 0x00A9;
constexpr std::uint16_t end = 0x00AE;

// Every site above in the order of the calls, for the check below.
// clang-format off
constexpr std::uint16_t in_call_order[] = {
    title_block,
    prompt_colour,
    prompt,
    input_colour,
    name_input,
    progress_colour,
    blank_row,
    progress,
    drop_file,
    done_colour,
    done,
    final_colour,
    end,
};
// clang-format on
}  // namespace site

// A report tells the calls apart by their offsets alone, and the offsets of one piece of code
// rise with the calls in it.
static_assert(std::ranges::adjacent_find(site::in_call_order, std::greater_equal{}) ==
                  std::ranges::end(site::in_call_order),
              "the call-site offsets must rise in the order of the calls, each one unique");

}  // namespace

void run_main_sequence(Frame& frame, MainSequenceServices& services, MainTexts& texts) {
    Console& console = services.console;
    LineInput input{console, services.keys, message_text};

    frame.call(site::title_block, [&] { draw_title_block(console); });
    frame.call(site::prompt_colour, [&] { console.set_colour(light_magenta, black); });
    frame.call(site::prompt, [&] { console.write_text("What is your name? :"); });
    frame.call(site::input_colour, [&] { console.set_colour(light_red, black); });
    frame.call(site::name_input,
               [&] { read_line_input(input, "", false, true, {&texts.user_name}); });
    frame.call(site::progress_colour, [&] { console.set_colour(yellow, black); });
    frame.call(site::blank_row, [&] { console.write_line(""); });
    frame.call(site::progress, [&] {
        console.write_text("Making DOOR.SYS file...");
        // Shown before the file is written, which may take a while on a slow disk.
        console.present();
    });
    frame.call(site::drop_file,
               [&] { write_drop_file(services.files, services.clock, texts, services.options); });
    frame.call(site::done_colour, [&] { console.set_colour(light_cyan, black); });
    frame.call(site::done, [&] { console.write_line(" Done..."); });
    frame.call(site::final_colour, [&] { console.set_colour(light_grey, black); });
    frame.call(site::end, [] { end_program(); });
    end_program();  // not reached: the call above ends the run
}

}  // namespace briskelm
