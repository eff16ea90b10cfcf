/*
 * Assembles the closing texts of a run from message-table pieces and returns them; writing them is
 * left to the caller. One key test, has_location, decides both whether a report names its call
 * site and whether the key prompt may wait.
 */
#include "runtime/report.h"

#include "runtime/message_table.h"

namespace briskelm {

namespace {

constexpr std::string_view line_end = "\r\n";
constexpr ErrorKey key_prompt = 0x8007;
constexpr ErrorKey in_piece = 0x8008;
constexpr ErrorKey module_piece = 0x800B;
constexpr ErrorKey at_address_piece = 0x800C;

bool has_location(ErrorKey key) {
    return key < error::first_start_up_failure;
}

}  // namespace

Text report_text(ErrorKey key, CallSite site, const Text& subject) {
    Text out(line_end);
    out += message_text(key);
    if (has_location(key)) {
        out += message_text(in_piece);
        out += message_text(module_piece);
        out += module_name;
        out += message_text(at_address_piece);
        out += call_site_text(site);
    }
    if (!subject.empty()) {
        out += " (";
        out += subject;
        out += ")";
    }
    out += line_end;
    return out;
}

Text break_text() {
    return message_text(error::break_key);
}

Text key_prompt_text() {
    return Text(line_end) + message_text(key_prompt);
}

Text prompt_line_end() {
    return Text(line_end);
}

bool key_prompt_due(ErrorKey current_error, bool input_redirected, bool output_redirected) {
    // Key 0 stands for no error and lies below the start-up keys, so has_location alone would let
    // the prompt wait after a run without one.
    return current_error != 0 && has_location(current_error) && !input_redirected &&
           !output_redirected;
}

}  // namespace briskelm
