#include "app/title_block.h"

#include "console/console.h"
#include "console/pc_colours.h"
#include "console/text_builders.h"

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
        const bool odd_piece = i % 2 == 0;  // pieces are counted from 1
        console.set_colour(odd_piece ? light_cyan : light_grey, black);
        console.write_text(Text(title::credit_pieces[i]));
        if (i == 2) console.set_colour(light_grey);  // the foreground alone; nothing visible
    }
    console.write_line("");

    console.set_colour(dark_grey, black);
    console.write_line(Text(title::second_notice));
    console.set_colour(light_grey, black);
    console.write_line(rule_line());
}

}  // namespace briskelm
