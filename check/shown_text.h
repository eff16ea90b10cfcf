// A drop file's bytes as the checker shows them to a person: code page 437 as UTF-8, so that
// a name of é or ─ reads as a PC screen would show it, and control bytes as \xHH, so that a
// file can never send a terminal command to the screen it is shown on.
#pragma once

#include <string>
#include <string_view>

namespace briskelm {

std::string shown_text(std::string_view bytes);

// A file's name as given: only control bytes are shown as \xHH; the rest is the name's own,
// UTF-8 as the file system holds it.
std::string shown_name(std::string_view name);

// The bytes shown between backquotes, as findings quote a line; a long line is cut to its first
// 37 bytes and "...", as the listing shows it whole.
std::string quoted_brief(std::string_view bytes);

// A text of a table with {} standing for a value: the value put in its place.
std::string filled_in(std::string_view text, std::string_view value);

}  // namespace briskelm
