// Small screens for the Renderer's tests, written as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/screen.h"

namespace briskelm::test {

// A screen of the given rows (all the same width) in light grey on black, cursor hidden at 1,1.
inline Screen screen_of(const std::vector<std::string>& rows) {
    Screen s(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int r = 1; r <= s.rows; ++r) {
        for (int c = 1; c <= s.width; ++c) {
            s.at(r, c).character = static_cast<std::uint8_t>(rows[r - 1][c - 1]);
        }
    }
    return s;
}

}  // namespace briskelm::test
