// DOOR.SYS as a run must leave it, byte for byte, and the dates that a run may stamp on it.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "support/drop_file_bytes.h"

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

using test::expected_drop_file;

// The dates a run can write: that of the day it began on and that of the day it ended on,
// which differ only for a run over midnight. Make one before the run, check after it.
class RunDates {
public:
    RunDates() : first_(drop_date_today()) {}

    ::testing::AssertionResult is_drop_file(const std::optional<std::string>& file,
                                            std::string_view name_line) const {
        return holds(file,
                     [&](std::string_view date) { return expected_drop_file(name_line, date); });
    }

    // The file is what expected(date) makes for one of the run's dates.
    ::testing::AssertionResult holds(
        const std::optional<std::string>& file,
        const std::function<std::string(std::string_view date)>& expected) const {
        if (!file) return ::testing::AssertionFailure() << "there is no such file";
        const std::string last = drop_date_today();
        if (*file == expected(first_) || *file == expected(last)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the file differs; it holds\n"
                                             << ::testing::PrintToString(*file) << "\nexpected\n"
                                             << ::testing::PrintToString(expected(first_));
    }

private:
    std::string first_;
};

}  // namespace briskelm::e2e
