#include "e2e/readme_screen.h"

#include <stdexcept>
#include <string>

#include "e2e/briskelm_binary.h"
#include "e2e/pty_session.h"
#include "e2e/run_steps.h"
#include "e2e/screen_svg.h"
#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

// How long the program must stay silent for its screen to count as settled: far longer than it
// takes to echo a key, so that no redraw is still on its way.
constexpr Duration quiet_time = 300ms;

void require(const ::testing::AssertionResult& result, std::string_view step) {
    if (!result) {
        throw std::runtime_error("the run did not reach " + std::string(step) + ": " +
                                 result.message());
    }
}

// Takes in output until none has come for quiet_time.
void wait_until_quiet(PtySession& s) {
    const auto deadline = Clock::now() + 5s;
    for (;;) {
        const std::size_t before = s.received().size();
        // The condition holds only when more output comes; its time running out means quiet.
        if (!s.wait_for([&] { return s.received().size() != before; }, quiet_time)) return;
        if (Clock::now() >= deadline) throw std::runtime_error("the screen never settled");
    }
}

}  // namespace

std::string readme_screen_svg() {
    const TempDir dir;
    // The session fixes the terminal's type and locale, and leaves out COLORTERM, so the
    // picture does not depend on who runs it.
    PtySession s(briskelm_in(dir.path()));
    require(wait_for_question(s), "the question");
    s.send(readme_name);
    const std::string answered = std::string(question) + std::string(readme_name);
    const Position behind_name{question_row, name_column + static_cast<int>(readme_name.size())};
    require(s.wait_for(
                [&] {
                    return trimmed_row(s, question_row) == answered && s.cursor() == behind_name &&
                           s.cursor_visible();
                },
                5s),
            "the typed name");
    wait_until_quiet(s);
    return screen_svg(capture_screen(s), "BRISKELM in an 80 by 25 terminal, asking for the name; " +
                                             std::string(readme_name) + " is typed");
}

}  // namespace briskelm::e2e
