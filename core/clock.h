// Today's date, behind an interface so that tests can fix it.
#pragma once

namespace briskelm {

struct Date {
    int year;   // in full, e.g. 1999
    int month;  // 1 to 12
    int day;    // 1 to 31
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
};

}  // namespace briskelm
