// repeat_char: the Console's text builder, a run of one byte.
#pragma once

#include "core/text.h"

namespace briskelm {

// count copies of the first byte of t. Error 5 for an empty t or a negative count; error 14
// when the text store cannot hold the result (more than 32,767 bytes).
Text repeat_char(int count, const Text& t);

}  // namespace briskelm
