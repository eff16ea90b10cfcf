// Where the door is looked for, as env looks for its command, less the entries of PATH that
// would find a door in whatever directory the run happens to be in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "posix/door/door_process.h"

namespace briskelm {
namespace {

TEST(DoorCandidates, ANameWithASlashIsItsPathAndOneWithoutIsLookedUpInPath) {
    struct Case {
        const char* name;
        const char* search_path;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {"./mydoor", "/usr/bin", {"./mydoor"}},
        {"/opt/doors/lord", "/usr/bin", {"/opt/doors/lord"}},
        {"doors/lord", "/usr/bin", {"doors/lord"}},
        {"lord", "/usr/local/bin:/usr/bin/", {"/usr/local/bin/lord", "/usr/bin/lord"}},
        // Empty and relative entries stand for directories that depend on where the run is.
        {"lord", ":/usr/bin::.:bin:/bin", {"/usr/bin/lord", "/bin/lord"}},
        {"lord", "", {}},
        {"", "/usr/bin", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.search_path);
        EXPECT_EQ(door_candidates(c.name, c.search_path), c.candidates);
    }
}

}  // namespace
}  // namespace briskelm
