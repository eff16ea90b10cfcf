#include "posix/tty/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <optional>
#include <string>

namespace briskelm {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ReadTerminalEnvironment, LeavesTheProgramsLocaleAlone) {
    const ScopedVariable locale("LC_ALL", "C.UTF-8");
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_EQ(read_terminal_environment(true).codeset, "UTF-8");
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
}

// With both standard handles redirected the user's locale is not loaded at all.
TEST(ReadTerminalEnvironment, WithoutATerminalTheCharacterSetIsNotAsked) {
    const ScopedVariable locale("LC_ALL", "C.UTF-8");
    const ScopedVariable term("TERM", "xterm-256color");
    const TerminalEnvironment environment = read_terminal_environment(false);
    EXPECT_EQ(environment.codeset, "");
    EXPECT_EQ(environment.term, "xterm-256color");
}

}  // namespace
}  // namespace briskelm
