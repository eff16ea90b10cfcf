// DOOR.SYS as a run must leave it, byte for byte, and the dates that a run may stamp on it.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace briskelm::e2e {

// Today in local time as mm/dd/yy, the form of the last-date-called line.
inline std::string drop_date_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}

// The 32 lines, each ended by CR LF, for the name as line 10 holds it (already upper-cased).
inline std::string expected_drop_file(std::string_view name_line, std::string_view drop_date) {
    const std::string_view lines[] = {
        "COM0:",
        "0",
        "8",
        "1",
        "0",
        "Y",
        "N",
        "Y",
        "N",
        name_line,
        "BRISKELM drop maker, Briskelm Software",  // calling from: the program's credit
        "123-456-7890",
        "123-456-7890",
        "MOONKITE",
        "255",
        "871",
        drop_date,
        "13581",
        "226",
        "GR",
        "24",
        "N",
        "ABCDEFHIJKLMNOPQRSTUVWXYZ",
        "1",
        "12/31/99",
        "1",
        "X",
        "2",
        "1",
        "0",
        "999999",
        "09/09/09"};
    static_assert(std::size(lines) == 32);
    std::string file;
    for (std::string_view line : lines) (file += line) += "\r\n";
    return file;
}

// The dates a run can write: that of the day it began on and that of the day it ended on,
// which differ only for a run over midnight. Make one before the run, check after it.
class RunDates {
public:
    RunDates() : first_(drop_date_today()) {}

    ::testing::AssertionResult is_drop_file(const std::optional<std::string>& file,
                                            std::string_view name_line) const {
        if (!file) return ::testing::AssertionFailure() << "there is no DOOR.SYS";
        const std::string last = drop_date_today();
        const std::string expected = expected_drop_file(name_line, first_);
        if (*file == expected || *file == expected_drop_file(name_line, last)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "DOOR.SYS differs; it holds\n"
                                             << ::testing::PrintToString(*file) << "\nexpected\n"
                                             << ::testing::PrintToString(expected);
    }

private:
    std::string first_;
};

}  // namespace briskelm::e2e
