// A text from outside (an argument, a line of a file a door wrote) as a message shows it.
#pragma once

#include <string>
#include <string_view>

namespace briskelm {

// Control bytes (below 20h, and 7Fh) written as \xHH, so that the text cannot send a terminal
// command to the user's screen; every other byte as it is.
std::string shown_text(std::string_view text);

}  // namespace briskelm
