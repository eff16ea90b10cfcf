// A line's text turned into what a kit, or the format itself, makes of it.
#pragma once

#include <optional>
#include <string>

#include "check/kit_reads.h"
#include "check/kit_rules.h"

namespace briskelm {

struct Reading {
    bool stops = false;       // the door stops (or panics) on this line
    std::string value;        // "local", "COM1", "telnet", "ANSI", "no ANSI", a number, a name
    bool in_seconds = false;  // a time left that the kit counts in seconds
};

// What parse makes of the read as the quantity; none where that is not known (a blank before
// a Pascal number, a number of a kit that the door itself then interprets, ...).
std::optional<Reading> parse_reading(Parse parse, Quantity quantity, const KitRead& read);

// atoi: leading white space, a sign, then digits up to the first other byte; 0 when none.
long long c_atoi(std::string_view text);

// The text a C kit's code holds of a line once its own reading cut one LF and then one CR off.
std::string_view without_line_end(std::string_view text);

// The first letter of each word in upper case and the rest in lower, as the C kit re-cases
// names: "COM0" is shown "Com0".
std::string title_cased(std::string_view text);

}  // namespace briskelm
