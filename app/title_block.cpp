#include "app/title_block.h"

#include "console/console.h"
#include "console/pc_colours.h"
#include "console/repeat_char.h"

namespace briskelm {

namespace {

using namespace pc_colour;

// A horizontal box-drawing line (code page 437 byte C4h) across the 80-column row.
Text rule_line() {
    return repeat_char(80, Text(1, '\xC4'));
}

}  // namespace

void draw_title_block(Console& console) {
    console.clear_screen();
    console.write_line(rule_line());  // in the colours current at start
    console.set_colour(light_cyan, black);
    console.write_line(Text(title::name_line));
    console.locate(2, 39);
    console.set_colour(cyan, black);
    console.write_line(Text(title::version));
    console.write_line("");
    console.set_colour(red, black);
    console.write_line(Text(title::first_notice));

    console.locate(5, 29);
    for (std::size_t i = 0; i < title::credit_pieces.size(); ++i) {
        // The 1st, 3rd, ... 19th piece in light cyan, the ones between in light grey.
        const bool light_cyan_piece = i % 2 == 0;
        console.set_colour(light_cyan_piece ? light_cyan : light_grey, black);
        console.write_text(Text(title::credit_pieces[i]));
        // The foreground alone, after the third piece: the next piece sets both colours again,
        // so it changes nothing on the screen. It is one of the block's fixed drawing steps and
        // is kept with them.
        if (i == 2) console.set_colour(light_grey);
    }
    console.write_line("");

    console.set_colour(dark_grey, black);
    console.write_line(Text(title::second_notice));
    console.set_colour(light_grey, black);
    console.write_line(rule_line());
}

}  // namespace briskelm
