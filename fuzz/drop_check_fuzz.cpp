// The drop-file checker over arbitrary files.
//
// Input: one byte choosing the file's name (each format's, in the cases boards use, and names
// that say nothing), then the file's bytes.
//
// Checked: the check ends (no crash, no hang) with status 0 or 1, and 2 only for a file that
// cannot be read; every line of the file is listed once, in order; the problems come before
// the notes; every finding is on a line of the file (or, for a kit, of the format); no shown value,
// finding or report holds a control byte but the report's own line ends, so that no file can send a
// terminal command to the screen it is shown on; and the JSON report is valid JSON with one object
// for the file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/drop_formats.h"
#include "check/check_drop_file.h"
#include "check/check_run.h"
#include "check/file_lines.h"
#include "fuzz/fuzz_input.h"

namespace briskelm {
namespace {

constexpr std::array<std::string_view, 10> names = {
    "DOOR.SYS",     "door.sys",     "Door.Sys",  "door32.sys",      "DOOR32.SYS",
    "dorinfo1.def", "DORINFO1.DEF", "CHAIN.TXT", "/bbs/node1/drop", "x"};

bool free_of_control_bytes(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<std::uint8_t>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

// The file given by name, and no other.
class OneFile : public FileReader {
public:
    OneFile(std::string_view name, std::string_view bytes) : name_(name), bytes_(bytes) {}
    ReadFileResult read_whole_file(std::string_view path, std::size_t most_bytes) override {
        if (path != name_) return {ReadStatus::not_found, {}};
        if (bytes_.size() > most_bytes) return {ReadStatus::too_large, {}};
        return {ReadStatus::ok, std::string(bytes_)};
    }

private:
    std::string_view name_;
    std::string_view bytes_;
};

void check_judgement(std::string_view name, std::string_view bytes) {
    const FileCheck check = check_drop_file(name, bytes);
    fuzz::require(check.outcome == CheckOutcome::checked, "bytes that were read are judged");
    fuzz::require(check_status(check) == 0 || check_status(check) == 1, "a judged file is 0 or 1");
    fuzz::require(check.lines.size() == split_lines(bytes).size(), "every line is listed");
    for (std::size_t i = 0; i < check.lines.size(); ++i) {
        fuzz::require(check.lines[i].number == static_cast<int>(i) + 1, "the lines in order");
        fuzz::require(free_of_control_bytes(check.lines[i].shown), "a value shows no control byte");
    }
    const auto first_note =
        std::find_if(check.findings.begin(), check.findings.end(),
                     [](const Finding& f) { return f.severity == Severity::note; });
    fuzz::require(std::none_of(first_note, check.findings.end(),
                               [](const Finding& f) { return f.severity == Severity::counted; }),
                  "the problems come before the notes");
    for (const Finding& finding : check.findings) {
        fuzz::require(free_of_control_bytes(finding.text) && free_of_control_bytes(finding.field),
                      "a finding shows no control byte");
        // A kit that reads a long line in pieces reads more lines than the file has, up to
        // the format's own count.
        const DropFormat* format = find_drop_format(check.format);
        const std::size_t last = finding.kit && format != nullptr
                                     ? std::max(check.lines.size(), format->lines.size())
                                     : check.lines.size();
        fuzz::require(finding.line >= 0 && static_cast<std::size_t>(finding.line) <= last,
                      "a finding's line is one of the file's, or one a kit reads");
    }
}

void check_reports(std::string_view name, std::string_view bytes) {
    OneFile reader(name, bytes);
    const std::array<std::string, 1> paths = {std::string(name)};
    const CheckAnswer text = run_check(paths, reader, {false, false});
    fuzz::require(text.exit_status >= 0 && text.exit_status <= 2, "the status is 0, 1 or 2");
    fuzz::require(free_of_control_bytes(text.standard_output), "the report holds no control byte");
    const CheckAnswer json = run_check(paths, reader, {true, false});
    fuzz::require(json.exit_status == text.exit_status, "both reports give one status");
    const nlohmann::json parsed = nlohmann::json::parse(json.standard_output, nullptr, false);
    fuzz::require(!parsed.is_discarded() && parsed.is_array() && parsed.size() == 1,
                  "the JSON is valid, one object for the file");
}

}  // namespace
}  // namespace briskelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace briskelm;
    fuzz::FuzzInput in(data, size);
    const std::string_view name = names[in.byte() % names.size()];
    const std::string_view bytes = in.rest();
    check_judgement(name, bytes);
    check_reports(name, bytes);
    return 0;
}
