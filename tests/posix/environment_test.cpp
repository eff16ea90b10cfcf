#include "posix/environment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace briskelm {
namespace {

TEST(ReadTerminalEnvironment, LeavesTheProgramsLocaleAlone) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    read_terminal_environment();
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
}

}  // namespace
}  // namespace briskelm
