// briskelm --check over several files: the status, the report for people, the JSON read back
// by a JSON parser, and the files that cannot be read.
#include "check/check_run.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/check/board_files.h"

namespace briskelm {
namespace {

// Files held in memory; any other path is not found.
class MemoryReader : public FileReader {
public:
    explicit MemoryReader(std::map<std::string, ReadFileResult> files) : files_(std::move(files)) {}
    // A file of exactly most_bytes is still returned; one byte more gives too_large and none of
    // its content. An entry stored with another status, such as access_denied, has no bytes here,
    // so it passes the size test and its own status comes back.
    ReadFileResult read_whole_file(std::string_view path, std::size_t most_bytes) override {
        const auto it = files_.find(std::string(path));
        if (it == files_.end()) return {ReadStatus::not_found, {}};
        if (it->second.bytes.size() > most_bytes) return {ReadStatus::too_large, {}};
        return it->second;
    }

private:
    std::map<std::string, ReadFileResult> files_;
};

const std::string clean = test::joined(test::plain_door32(), "\r\n");
const std::string wwiv = test::joined(test::changed(test::plain_door_sys(), {{1, "COM0"}}), "\n");

// `missing/door.sys` is left out on purpose, so that asking for it gives not_found. The huge file
// is stored with status ok: only the size limit passed to the reader can turn it away.
MemoryReader reader() {
    return MemoryReader({{"door32.sys", {ReadStatus::ok, clean}},
                         {"wwiv/door.sys", {ReadStatus::ok, wwiv}},
                         {"locked/door.sys", {ReadStatus::access_denied, {}}},
                         {"huge/door.sys", {ReadStatus::ok, std::string(70000, 'x')}}});
}

TEST(CheckRunTest, TheStatusIsTheHighestOfTheFiles) {
    struct Case {
        std::vector<std::string> paths;
        int status;
    };
    // 0 is a file without problems, 1 one with a problem, 2 one that cannot be read. The third
    // case has its unreadable file in the middle, so neither the first nor the last file could
    // give the right answer by its place.
    const Case cases[] = {
        {{"door32.sys"}, 0},
        {{"door32.sys", "wwiv/door.sys"}, 1},
        {{"wwiv/door.sys", "missing/door.sys", "door32.sys"}, 2},
        {{"locked/door.sys"}, 2},
        {{"huge/door.sys"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.front());
        MemoryReader files = reader();
        // The status must not depend on the form of the report. The second flag of the options is
        // colour, off here.
        for (const bool json : {false, true}) {
            EXPECT_EQ(run_check(c.paths, files, {json, false}).exit_status, c.status);
        }
    }
}

TEST(CheckRunTest, PeopleReadTheHeadFirstThenProblemsThenNotesThenTheLines) {
    MemoryReader files = reader();
    const std::vector<std::string> paths = {"wwiv/door.sys", "missing/door.sys"};
    const CheckAnswer answer = run_check(paths, files, {false, false});
    const std::string& out = answer.standard_output;
    // rfind from position 0 can match only at the start, so this tests a prefix. It stops after
    // `Com0`, leaving the rest of that problem's line open.
    EXPECT_EQ(out.rfind("wwiv/door.sys: DOOR.SYS, 52 lines, line ends LF: 2 problems, 2 notes\n"
                        "  problem: line 1 (communications port): `COM0` without its colon\n"
                        "  problem: OpenDoors: takes this for a DoorWay file: user `Com0`",
                        0),
              0u)
        << out;
    // A missing note would give npos and fail here; that the table of lines exists is shown by the
    // next check.
    EXPECT_LT(out.find("  note: "), out.find("   1  communications port"));
    EXPECT_NE(out.find("   1  communications port                COM0  !\n"), std::string::npos);
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    // The file that cannot be read is named on standard error, and the one before it is still
    // reported in full.
    EXPECT_EQ(answer.standard_error, "briskelm: missing/door.sys: cannot be read: no such file\n");

    const CheckAnswer coloured = run_check(paths, files, {false, true});
    // The colour covers the word alone: it is reset before the colon.
    EXPECT_NE(coloured.standard_output.find("\x1b[1;31mproblem\x1b[0m: "), std::string::npos);
}

TEST(CheckRunTest, TheJsonIsOneObjectPerFileInOrder) {
    MemoryReader files = reader();
    const std::vector<std::string> paths = {"wwiv/door.sys", "door32.sys", "locked/door.sys"};
    // Both flags are set, to show that JSON wins over colour.
    const CheckAnswer answer = run_check(paths, files, {true, true});
    // Unlike in the report for people, the locked file is not named on standard error; its error
    // is in its own JSON object, checked last.
    EXPECT_EQ(answer.standard_error, "");
    EXPECT_EQ(answer.standard_output.find('\x1b'), std::string::npos);  // never coloured
    // parse throws on text that is not valid JSON, which fails the test.
    const nlohmann::json parsed = nlohmann::json::parse(answer.standard_output);
    ASSERT_TRUE(parsed.is_array());
    // An ASSERT, because indexing a const JSON array past its end is undefined.
    ASSERT_EQ(parsed.size(), 3u);

    const nlohmann::json& door_sys = parsed[0];
    EXPECT_EQ(door_sys["file"], "wwiv/door.sys");
    EXPECT_EQ(door_sys["status"], 1);
    EXPECT_EQ(door_sys["format"], "DOOR.SYS");
    EXPECT_EQ(door_sys["line_ends"], "LF");
    ASSERT_EQ(door_sys["lines"].size(), 52u);
    EXPECT_EQ(door_sys["lines"][0],
              (nlohmann::json{{"line", 1}, {"field", "communications port"}, {"value", "COM0"}}));
    const nlohmann::json& doorway = door_sys["findings"][1];
    EXPECT_EQ(doorway["kit"], "OpenDoors");
    EXPECT_EQ(doorway["severity"], "counted");
    EXPECT_EQ(doorway["line"], 1);
    // A finding about the file itself, not about one kit's reading, has the kit null rather than
    // no such key.
    EXPECT_EQ(door_sys["findings"][0]["kit"], nullptr);

    EXPECT_EQ(parsed[1]["status"], 0);
    EXPECT_EQ(parsed[1]["findings"], nlohmann::json::array());
    // A file that cannot be read has these three keys and no others: no format, lines or findings.
    EXPECT_EQ(parsed[2],
              (nlohmann::json{
                  {"file", "locked/door.sys"}, {"status", 2}, {"error", "permission denied"}}));
}

// Bytes that could command a terminal are shown as \xHH, in a value and in a file's name; the
// JSON carries them as JSON escapes, and a name that is not UTF-8 still makes valid JSON.
TEST(CheckRunTest, NoFileCanSendATerminalCommand) {
    // An escape sequence that sets a terminal's title, then the byte FF, which can never occur in
    // UTF-8.
    const std::string name = "\x1b]0;x\x07\xff.sys";
    MemoryReader files({{name, {ReadStatus::ok, "COM0:\x1b[2J\r\n"}}});
    const std::vector<std::string> paths = {name};
    const CheckAnswer text = run_check(paths, files, {false, false});
    EXPECT_EQ(text.standard_output.find('\x1b'), std::string::npos) << text.standard_output;
    EXPECT_NE(text.standard_output.find("COM0:\\x1B[2J"), std::string::npos);
    const nlohmann::json parsed =
        nlohmann::json::parse(run_check(paths, files, {true, false}).standard_output);
    // Compared after parsing: the value holds a backslash and `x1B` as four plain characters, not
    // the byte 1B, so printing the parsed value sends no command either.
    EXPECT_EQ(parsed[0]["lines"][0]["value"], "COM0:\\x1B[2J");
}

}  // namespace
}  // namespace briskelm
