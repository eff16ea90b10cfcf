// The program's options as the command line spells them: the one table that the reading of the
// arguments (posix/, by getopt_long) and their meaning (app/) share, and what the reading gives.
#pragma once

#include <array>
#include <string>

namespace briskelm {

enum class Option {
    help,
    version,
    door32,
    time_left,
    security,
    node,
    ascii,
    // The drop files' formats.
    dorinfo,
    chain,
    doorsys,
    as_board,
    // The door's options.
    utf8,
    quiet,
    // The door's line.
    comm,
    baud,
    hangup_after,
    // briskelm --check [--json] FILE...: the operands are drop files to judge.
    check,
    json,
};

struct OptionSpelling {
    Option option;
    const char* long_name;  // without its "--"
    char short_name;        // '\0' for none
    bool takes_value;
    int lowest;  // the range of a value, both ends included (--as: a board's name instead)
    int highest;
};

inline constexpr std::array<OptionSpelling, 18> option_table = {{
    {Option::help, "help", 'h', false, 0, 0},
    {Option::version, "version", 'V', false, 0, 0},
    {Option::door32, "door32", '\0', false, 0, 0},
    {Option::time_left, "time-left", '\0', true, 0, 1440},
    {Option::security, "security", '\0', true, 0, 65535},
    {Option::node, "node", '\0', true, 1, 255},
    {Option::ascii, "ascii", '\0', false, 0, 0},
    // The drop files' formats.
    {Option::dorinfo, "dorinfo", '\0', false, 0, 0},
    {Option::chain, "chain", '\0', false, 0, 0},
    {Option::doorsys, "doorsys", '\0', true, 31, 52},
    {Option::as_board, "as", '\0', true, 0, 0},
    // The door's options.
    {Option::utf8, "utf8", '\0', false, 0, 0},
    {Option::quiet, "quiet", 'q', false, 0, 0},
    // The door's line.
    {Option::comm, "comm", '\0', true, 0, 0},  // a word: local, socket or telnet
    {Option::baud, "baud", '\0', true, 300, 115200},
    {Option::hangup_after, "hangup-after", '\0', true, 1, 86400},
    // briskelm --check [--json] FILE...
    {Option::check, "check", '\0', false, 0, 0},
    {Option::json, "json", '\0', false, 0, 0},
}};

// One argument of the command line as its syntax reads it, in the order given.
struct ReadArgument {
    enum class Kind {
        option,          // a known option, with its value when it takes one
        unrecognized,    // an option unknown or abbreviated: text is the argument
        operand,         // the first operand and every argument after it: the door's words
        missing_value,   // an option that takes a value came last, without one
        unwanted_value,  // --door32=X: a value given to an option that takes none
    };
    Kind kind = Kind::unrecognized;
    Option option = Option::help;  // for every kind but unrecognized
    std::string text;              // the value of an option, or the argument as given
    friend bool operator==(const ReadArgument&, const ReadArgument&) = default;
};

}  // namespace briskelm
