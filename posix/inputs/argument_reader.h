// The command line read by the conventions of GNU getopt_long, against the option table.
#pragma once

#include <vector>

#include "core/option_table.h"

namespace briskelm {

// Reads every argument after the program's name, in order: --name=VALUE or --name VALUE, short
// options grouped (-hV), up to the first operand or "--"; from there on every argument is an
// operand, options included, as env and nice read their command (the door's words). A long
// option must be spelled in full: getopt_long's abbreviations (--sec for --security) are read
// as unrecognized, so that an option added later cannot change what a script meant. Nothing
// is printed: the messages are the program's own.
std::vector<ReadArgument> read_arguments(int argc, char* const argv[]);

}  // namespace briskelm
