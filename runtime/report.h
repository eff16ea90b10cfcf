// What the frame writes at the end of a run: the error report, "*Break*" and the key prompt.
#pragma once

#include <string_view>

#include "core/endings.h"
#include "core/text.h"
#include "runtime/call_site.h"

namespace briskelm {

// The module name that every report with a location shows; always 8 characters.
inline constexpr std::string_view module_name = "BRISKELM";

// The report of key: CR LF, the message, then for keys below 0x9800 " in module BRISKELM at
// address " and the call site, then, when the error names the file that failed, a blank and
// the file's name in parentheses, then CR LF.
Text report_text(ErrorKey key, CallSite site, const Text& subject = {});

// "*Break*", with no line end before or after it.
Text break_text();

// The key prompt as written before the wait: CR LF, "Hit any key to return to system".
Text key_prompt_text();
// The line end written after the key.
Text prompt_line_end();

// The key prompt waits for a key only after an error or a break (not after a start-up failure)
// and only when both standard handles are the terminal.
bool key_prompt_due(ErrorKey current_error, bool input_redirected, bool output_redirected);

}  // namespace briskelm
