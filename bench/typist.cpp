// Types a name into BRISKELM in a pseudo-terminal the way a person does, one key at a time,
// each only after the last one shows, then Enter; or, with --paste, pastes it: the whole text in
// one write, then Enter once all of it shows. For tracing what the program writes per key or
// per paste (bench/write_counts.sh runs the program under strace through this).
//
//   briskelm_typist [--paste] TEXT COMMAND [ARGUMENT...]
//
// The command runs in the current directory. Exit status 0 when the command asked the question,
// showed every key and ended with exit code 0.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/run_texts.h"

namespace {

using namespace std::chrono_literals;
using briskelm::e2e::behind_name;
using briskelm::e2e::Command;
using briskelm::e2e::ExitStatus;
using briskelm::e2e::name_column;
using briskelm::e2e::Position;
using briskelm::e2e::PtySession;
using briskelm::e2e::question_row;

int fail(const std::string& what) {
    std::fprintf(stderr, "briskelm_typist: %s\n", what.c_str());
    return 1;
}

int type(const std::string& text, bool paste, const Command& command) {
    PtySession program(command);
    // Tracing slows the start a great deal; the deadlines allow for it.
    if (const auto asked = program.wait_for(
            [&] {
                return program.cursor_visible() &&
                       program.cursor() == Position{question_row, name_column};
            },
            30s);
        !asked) {
        return fail(std::string("the question did not show: ") + asked.message());
    }
    const std::size_t step = paste ? text.size() : 1;
    for (std::size_t i = 0; i < text.size(); i += step) {
        program.send(text.substr(i, step));
        const Position cursor = behind_name(static_cast<int>(i + step));
        if (const auto shown = program.wait_for([&] { return program.cursor() == cursor; }, 10s);
            !shown) {
            return fail(std::string("a key did not show: ") + shown.message());
        }
    }
    program.send("\r");
    const auto status = program.exit_status(30s);
    if (!status) return fail("the program did not end");
    if (*status != ExitStatus::exited(0)) return fail("the program failed");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool paste = argc > 1 && std::string(argv[1]) == "--paste";
    const int first = paste ? 2 : 1;
    if (argc < first + 2)
        return fail("usage: briskelm_typist [--paste] TEXT COMMAND [ARGUMENT...]");
    try {
        // An empty directory: the command runs in the typist's own.
        return type(argv[first], paste, Command{{argv + first + 1, argv + argc}, {}, {}});
    } catch (const std::exception& e) {  // the command cannot be started, or takes no keys
        return fail(e.what());
    }
}
