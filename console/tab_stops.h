// The PC's tab stops, every 8 columns from the start of a line: the Console's output of the tab
// byte and the line editor's Tab key both move to the next one.
#pragma once

namespace briskelm {

inline constexpr int tab_width = 8;

}  // namespace briskelm
