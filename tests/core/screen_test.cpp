/*
 * Checks that 1-based rows and columns map onto row-major cells, and what a new screen holds.
 */
#include "core/screen.h"

#include <gtest/gtest.h>

namespace briskelm {
namespace {

TEST(Screen, CellsAreRowMajorAndStartBlankInLightGrey) {
    Screen s(25, 80);
    s.at(2, 3).character = 'x';
    EXPECT_EQ(s.cells[1 * 80 + 2].character, 'x');
    EXPECT_EQ(s.at(25, 80), (Cell{' ', 0x07}));
    EXPECT_TRUE(s.cursor.hidden());
}

}  // namespace
}  // namespace briskelm
