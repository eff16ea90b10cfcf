// Types a name into BRISKELM in a pseudo-terminal the way a person does, one key at a time,
// each only after the last one shows, then Enter; for tracing what the program writes per key
// (bench/write_counts.sh runs the program under strace through this).
//
//   briskelm_typist TEXT COMMAND [ARGUMENT...]
//
// The command runs in the current directory. Exit status 0 when the command asked the question,
// showed every key and ended with exit code 0.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/pty_program.h"

namespace {

using namespace std::chrono_literals;
using briskelm::bench::PtyProgram;

constexpr int question_row = 8;
constexpr int name_column = 21;

int fail(const char* what) {
    std::fprintf(stderr, "briskelm_typist: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: briskelm_typist TEXT COMMAND [ARGUMENT...]");
    const std::string text = argv[1];
    const std::vector<std::string> command(argv + 2, argv + argc);
    char directory[4096];
    if (getcwd(directory, sizeof directory) == nullptr) return fail("no current directory");

    PtyProgram program(command, directory);
    // Tracing slows the start a great deal; the deadlines allow for it.
    if (!program.wait_for(
            [&] {
                return program.cursor_visible() && program.cursor_row() == question_row &&
                       program.cursor_column() == name_column;
            },
            30s)) {
        return fail("the question did not show");
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        program.send(std::string(1, text[i]));
        const int column = name_column + static_cast<int>(i) + 1;
        if (!program.wait_for([&] { return program.cursor_column() == column; }, 10s)) {
            return fail("a key did not show");
        }
    }
    program.send("\r");
    const auto status = program.wait_exit(30s);
    if (!status) return fail("the program did not end");
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return fail("the program failed");
    return 0;
}
