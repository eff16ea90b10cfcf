// The frame of the run: the state that start-up settles and the endings read, and the marking
// of the main sequence's service calls for the error report.
#pragma once

#include <cstdint>
#include <utility>

#include "core/endings.h"
#include "runtime/call_site.h"

namespace briskelm {

// Line input's error hook is not kept here: line input catches the RunTimeError around the
// storing of its fields itself, so an error raised there never reaches the frame.
class Frame {
public:
    Frame(bool input_redirected, bool output_redirected)
        : input_redirected_(input_redirected), output_redirected_(output_redirected) {}

    // Runs one service call of the main sequence. return_offset is where the call returns to
    // in the main sequence's code: give every call its own, rising in the order of the calls,
    // so that each report names exactly one call. A service that calls other services keeps
    // the site of the call that the main sequence made. The site outlives the call, so an
    // error raised while the run ends still names the call that was running last.
    template <class Service>
    decltype(auto) call(std::uint16_t return_offset, Service&& service) {
        site_ = CallSite{main_code_segment, return_offset};
        return std::forward<Service>(service)();
    }

    // The error or break that is ending the run; 0 while running and after end_program.
    ErrorKey current_error() const { return current_error_; }
    // For the endings only: the key that the ending is reporting.
    void set_current_error(ErrorKey key) { current_error_ = key; }

    bool input_redirected() const { return input_redirected_; }    // standard input is no tty
    bool output_redirected() const { return output_redirected_; }  // standard output is no tty
    CallSite call_site() const { return site_; }

private:
    ErrorKey current_error_ = 0;
    bool input_redirected_;
    bool output_redirected_;
    CallSite site_;
};

}  // namespace briskelm
