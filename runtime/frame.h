// The frame of the run: what start_program settles before the main sequence starts (whether
// standard input and output are terminals), the call site of the service call that is running,
// which a report names, and the error or break that is ending the run. Every service call of the
// main sequence goes through call(), which ends the run after the call when a termination
// signal came during it.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/endings.h"
#include "runtime/call_site.h"

namespace briskelm {

// Line input's error hook is not kept here: line input catches the RunTimeError around the
// storing of its fields itself, so an error raised there never reaches the frame.
class Frame {
public:
    // termination_signal tells the signal that has asked the run to end (0 for none).
    Frame(bool input_redirected, bool output_redirected,
          std::function<int()> termination_signal = {})
        : input_redirected_(input_redirected),
          output_redirected_(output_redirected),
          termination_signal_(std::move(termination_signal)) {}

    // Runs one service call of the main sequence. return_offset is where the call returns to
    // in the main sequence's code: give every call its own, rising in the order of the calls,
    // so that each report names exactly one call. A service that calls other services keeps
    // the site of the call that the main sequence made. The site outlives the call, so an
    // error raised while the run ends still names the call that was running last.
    // A SIGTERM or SIGHUP that came during the call ends the run when the call is done, never
    // in its middle: a file being written is finished first.
    template <class Service>
    decltype(auto) call(std::uint16_t return_offset, Service&& service) {
        site_ = CallSite{main_code_segment, return_offset};
        if constexpr (std::is_void_v<std::invoke_result_t<Service>>) {
            std::forward<Service>(service)();
            end_if_signalled();
        } else {
            decltype(auto) result = std::forward<Service>(service)();
            end_if_signalled();
            return result;
        }
    }

    // The error or break that is ending the run; 0 while running and after end_program.
    ErrorKey current_error() const { return current_error_; }
    // For the endings only: the key that the ending is reporting.
    void set_current_error(ErrorKey key) { current_error_ = key; }

    bool input_redirected() const { return input_redirected_; }    // standard input is no tty
    bool output_redirected() const { return output_redirected_; }  // standard output is no tty
    CallSite call_site() const { return site_; }

private:
    void end_if_signalled() const {
        if (!termination_signal_) return;
        if (const int signal_number = termination_signal_(); signal_number != 0)
            throw SignalEnding{signal_number};
    }

    ErrorKey current_error_ = 0;
    bool input_redirected_;
    bool output_redirected_;
    std::function<int()> termination_signal_;
    CallSite site_;
};

}  // namespace briskelm
