/*
 * Turns whatever a step throws into a plain Ending value, so that the closing sequence can carry
 * on after a failure.
 */
#include "runtime/run_step.h"

#include <new>

namespace briskelm {

Ending run_step(const std::function<void()>& step) {
    try {
        step();
        return {};
    } catch (const RunTimeError& e) {
        return {Ending::Kind::error, e.key()};
    } catch (const ProgramEnding&) {
        return {Ending::Kind::program};
    } catch (const BreakEnding&) {
        return {Ending::Kind::user_break};
    } catch (const SignalEnding& s) {
        return {Ending::Kind::signal, 0, s.signal_number};
    } catch (const std::bad_alloc&) {
        return {Ending::Kind::error, error::out_of_memory};
    } catch (...) {
        // The exception's own details are lost here; the report shows only the text of number 255.
        return {Ending::Kind::error, unexpected_failure};
    }
}

}  // namespace briskelm
