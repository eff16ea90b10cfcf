#include "app/drop_file_texts.h"

#include "core/endings.h"

namespace briskelm {
namespace {

Text two_digits(int n) {
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

Text date_text(const Clock& clock) {
    return date_text(clock.today());
}

// The year is counted from 1900: below 100 it is written as 19yy, from 100 to 199 as 20yy.
// Later years (and any before 1900) are written as the year itself, so that the text keeps
// its ten characters and its last two digits are still the year's.
Text date_text(const Date& date) {
    const int since_1900 = date.year - 1900;
    Text year;
    if (since_1900 >= 0 && since_1900 < 100) {
        year = "19" + two_digits(since_1900);
    } else if (since_1900 >= 100 && since_1900 < 200) {
        year = "20" + two_digits(since_1900 - 100);
    } else {
        const int y = ((date.year % 10000) + 10000) % 10000;
        year = two_digits(y / 100) + two_digits(y % 100);
    }
    return two_digits(date.month) + "-" + two_digits(date.day) + "-" + year;
}

Text mid_text(const Text& text, int start, int length) {
    if (start < 1 || length < 0) raise_error(error::illegal_function_call);
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return {};
    return text.substr(from, static_cast<std::size_t>(length));
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return upper_case(Text(a)) == upper_case(Text(b));
}

Text upper_case(const Text& text) {
    Text out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
    return out;
}

}  // namespace briskelm
