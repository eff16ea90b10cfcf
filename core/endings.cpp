/*
 * Throws the endings by type; a std::exception handler catches only RunTimeError.
 */
#include "core/endings.h"

namespace briskelm {

void raise_error(ErrorKey key) {
    throw RunTimeError(key);
}
void end_on_break() {
    throw BreakEnding{};
}
void end_program() {
    throw ProgramEnding{};
}

}  // namespace briskelm
