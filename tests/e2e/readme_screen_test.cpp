// The README's picture of a run, docs/screen.svg, drawn again from the program as built: it
// must still be what the program shows.
#include "e2e/readme_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/temp_dir.h"

namespace briskelm::e2e {
namespace {

const std::filesystem::path committed_picture =
    std::filesystem::path(BRISKELM_SOURCE_DIR) / "docs" / "screen.svg";

// The first line in which two texts differ, with both versions, for the failure message.
std::string first_difference(const std::string& committed, const std::string& drawn) {
    std::istringstream a(committed);
    std::istringstream b(drawn);
    std::string line_a;
    std::string line_b;
    for (int number = 1;; ++number) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b) return "they differ only in the line end at the close";
        if (!more_a || !more_b || line_a != line_b) {
            return "line " + std::to_string(number) + " is\n  " + (more_a ? line_a : "(the end)") +
                   "\nbut the program draws\n  " + (more_b ? line_b : "(the end)");
        }
    }
}

TEST(ReadmeScreenTest, CommittedPictureIsWhatTheProgramDraws) {
    const auto committed = read_file(committed_picture);
    ASSERT_TRUE(committed) << committed_picture << " is missing: run `make screenshot`";
    const std::string drawn = readme_screen_svg();
    EXPECT_TRUE(drawn == *committed)
        << committed_picture << " no longer shows what the program draws; run `make screenshot` "
        << "and commit the new picture.\n"
        << first_difference(*committed, drawn);
}

}  // namespace
}  // namespace briskelm::e2e
