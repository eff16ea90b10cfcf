// The screen that the README shows: a real run in an 80x25 pseudo-terminal, the title block
// drawn and a name typed behind the question, read back through libvterm and drawn as SVG.
#pragma once

#include <string>
#include <string_view>

namespace briskelm::e2e {

inline constexpr std::string_view readme_name = "John Smith";

// Runs BRISKELM in a directory of its own, types readme_name, waits until the screen has
// settled and returns the picture; the program, still at the question, is then ended. Throws
// std::runtime_error, with the screen, when the run does not get there.
std::string readme_screen_svg();

}  // namespace briskelm::e2e
