// The meaning of the drop-format options (--dorinfo, --chain, --doorsys, --as), kept apart from
// the other options' so that the command line reads them with one call each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/run_options.h"
#include "core/option_table.h"

namespace briskelm {

bool is_format_option(Option option);

// The value of --doorsys or --as as a number for set_format_option, or why it is refused.
struct FormatValue {
    int value = 0;
    std::optional<std::string> refusal;
};
FormatValue format_option_value(Option option, std::string_view value);

// --as=help: the value that asks for the list of boards instead of a run.
inline constexpr int board_list_value = -1;

void set_format_option(RunOptions& options, Option option, int value);

// What --as=help writes: every board and what it writes otherwise.
std::string board_list_text();

}  // namespace briskelm
