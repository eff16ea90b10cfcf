// The run-time error key and the three non-local endings. Each ending is a C++ exception that
// unwinds to start_program, which alone ends the run; nothing below it calls exit().
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace briskelm {

// A 16-bit key: class in the high byte, number in the low byte. Ordinary errors are raised
// with class 0 and filed under class 0x10.
using ErrorKey = std::uint16_t;

// The errors that something in this program raises or shows. The message table has texts for
// seven more (Overflow, Division by zero, String formula too complex, three critical errors,
// String space corrupt) that nothing here can raise: they have no name, and the tests that read
// them give their keys as numbers.
namespace error {
inline constexpr ErrorKey illegal_function_call = 5;
inline constexpr ErrorKey out_of_memory = 7;
inline constexpr ErrorKey out_of_string_space = 14;
inline constexpr ErrorKey bad_file_name_or_number = 52;
inline constexpr ErrorKey file_not_found = 53;
inline constexpr ErrorKey file_already_open = 55;
inline constexpr ErrorKey device_io_error = 57;
inline constexpr ErrorKey disk_full = 61;
inline constexpr ErrorKey input_past_end_of_file = 62;
inline constexpr ErrorKey bad_record_number = 63;
inline constexpr ErrorKey bad_file_name = 64;
inline constexpr ErrorKey too_many_files = 67;
inline constexpr ErrorKey device_unavailable = 68;
inline constexpr ErrorKey permission_denied = 70;
inline constexpr ErrorKey disk_not_ready = 71;
inline constexpr ErrorKey disk_media_error = 72;
inline constexpr ErrorKey path_file_access_error = 75;
inline constexpr ErrorKey path_not_found = 76;
inline constexpr ErrorKey break_key = 0x800D;               // "*Break*"
inline constexpr ErrorKey first_start_up_failure = 0x9800;  // keys from here on: no location
}  // namespace error

// A fatal run-time error on its way to start_program (or to the error hook of line input).
// The subject, when there is one, is the file that failed, which the report then names.
class RunTimeError : public std::exception {
public:
    explicit RunTimeError(ErrorKey key, std::string subject = {})
        : key_(key), subject_(std::move(subject)) {}
    ErrorKey key() const { return key_; }
    const std::string& subject() const { return subject_; }
    const char* what() const noexcept override { return "run-time error"; }

private:
    ErrorKey key_;
    std::string subject_;
};

// Thrown by end_on_break: Ctrl-C or Ctrl-Break in line input.
struct BreakEnding {};

// Thrown by end_program: the main sequence's last step.
struct ProgramEnding {};

// Thrown where a wait notices SIGTERM or SIGHUP: the run ends with open files closed and the
// terminal put back, and then the process ends by that signal.
struct SignalEnding {
    int signal_number;
};

[[noreturn]] void raise_error(ErrorKey key);
[[noreturn]] void end_on_break();
[[noreturn]] void end_program();

}  // namespace briskelm
