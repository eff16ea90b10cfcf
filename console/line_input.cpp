#include "console/line_input.h"

#include <new>

#include "console/console.h"
#include "console/field_parser.h"
#include "console/line_editor.h"

namespace briskelm {

namespace {

constexpr ErrorKey redo_from_start = 0x8000;

// The end of a line as read_line_input writes it. With standard output redirected it goes to
// that stream; while the editing was shown on the screen, the screen gets it too.
void end_line(LineInput& input) {
    Console& console = input.console;
    console.write_char(0x0D);
    if (console.output_redirected() && !input.keys.redirected()) console.echo_new_line();
}

// Stores the fields while holding the error hook: an error raised here (no room for a text)
// is shown as its message and refuses the line instead of ending the run.
bool store_fields(LineInput& input, const std::vector<Text>& parsed,
                  const std::vector<Text*>& fields) {
    ErrorKey failed = 0;
    try {
        std::vector<Text> copies(parsed);
        for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->swap(copies[i]);
        return true;
    } catch (const RunTimeError& e) {
        failed = e.key();
    } catch (const std::bad_alloc&) {
        failed = error::out_of_string_space;
    }
    input.console.write_char(0x0D);
    input.console.write_text(input.message_text(failed));
    return false;
}

}  // namespace

void read_line_input(LineInput& input, const Text& prompt, bool show_question_mark,
                     bool end_line_after, const std::vector<Text*>& fields) {
    Console& console = input.console;
    for (;;) {
        for (char c : prompt) console.write_char(static_cast<Byte>(c));
        if (show_question_mark) {
            console.write_char('?');
            console.write_char(' ');
        }
        const Text line = edit_line(console, input.keys);
        if (end_line_after) end_line(input);

        const auto parsed = split_fields(line, fields.size());
        if (parsed && store_fields(input, *parsed, fields)) return;

        console.write_char(0x0D);
        console.write_text(input.message_text(redo_from_start));
        console.write_char(0x0D);
    }
}

}  // namespace briskelm
