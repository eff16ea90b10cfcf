// One string of the terminal's terminfo entry, read through libtinfo.
#pragma once

#include <string>

namespace briskelm {

// The string capability (such as "Se") of TERM's terminfo entry, as libtinfo reads it (the
// user's ~/.terminfo and TERMINFO first, as for every other program); empty when the entry or
// the capability is missing, or libtinfo cannot be loaded. libtinfo is loaded at the first look:
// a run without a terminal never loads it.
std::string read_terminfo_string(const std::string& term, const char* capability);

}  // namespace briskelm
