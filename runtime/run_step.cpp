/*
 * Turns a step's return or exception into an Ending value, so the caller tests kind and catches
 * nothing.
 */
#include "runtime/run_step.h"

#include <new>

namespace briskelm {

Ending run_step(const std::function<void()>& step) {
    try {
        step();
        return {};
    } catch (const RunTimeError& e) {
        // Ending holds its own string, so the subject outlives the exception.
        return {.kind = Ending::Kind::error, .key = e.key(), .subject = e.subject()};
    } catch (const ProgramEnding&) {
        return {.kind = Ending::Kind::program};
    } catch (const BreakEnding&) {
        return {.kind = Ending::Kind::user_break};
    } catch (const SignalEnding& s) {
        return {.kind = Ending::Kind::signal, .signal_number = s.signal_number};
    } catch (const std::bad_alloc&) {
        return {.kind = Ending::Kind::error, .key = error::out_of_memory};
    } catch (...) {
        // 0x00FF lies below 0x9800, so this report carries a location too.
        return {.kind = Ending::Kind::error, .key = unexpected_failure};
    }
}

}  // namespace briskelm
