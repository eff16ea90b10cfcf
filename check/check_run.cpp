/*
 * Reads and judges each path in turn, then builds the whole answer as strings and leaves the
 * printing to the caller. A file that cannot be read becomes a check of its own, so the remaining
 * files are still judged. In JSON such a file stays in the array; in text it goes to standard
 * error instead.
 */
#include "check/check_run.h"

#include <algorithm>
#include <vector>

#include "check/check_drop_file.h"
#include "check/check_report.h"
#include "check/shown_text.h"

namespace briskelm {
namespace {

// Called only for a failed read, so ok is listed just to complete the switch. With no default
// label, a compiler can warn when a status is added and not handled.
std::string_view reason_of(ReadStatus status) {
    switch (status) {
        case ReadStatus::not_found:
            return "no such file";
        case ReadStatus::access_denied:
            return "permission denied";
        case ReadStatus::is_directory:
            return "a directory, not a file";
        case ReadStatus::not_regular:
            return "not a regular file (a device, a pipe or a socket)";
        case ReadStatus::too_large:
            return "more than 65536 bytes: no drop file is that large";
        case ReadStatus::ok:
        case ReadStatus::device_error:
            break;
    }
    return "input/output error";
}

FileCheck check_one(const std::string& path, FileReader& reader) {
    const ReadFileResult read = reader.read_whole_file(path, most_drop_file_bytes);
    if (read.status != ReadStatus::ok) {
        FileCheck check;
        check.path = path;
        check.outcome = CheckOutcome::not_read;
        check.reason = std::string(reason_of(read.status));
        return check;
    }
    return check_drop_file(path, read.bytes);
}

}  // namespace

CheckAnswer run_check(std::span<const std::string> paths, FileReader& reader, CheckStyle style) {
    std::vector<FileCheck> checks;
    checks.reserve(paths.size());
    CheckAnswer answer;
    for (const std::string& path : paths) {
        checks.push_back(check_one(path, reader));
        // The worst file decides: statuses 0, 2 and 1 give 2, in whatever order the files come.
        answer.exit_status = std::max(answer.exit_status, check_status(checks.back()));
    }
    if (style.json) {
        answer.standard_output = check_report_json(checks);
        return answer;
    }
    for (const FileCheck& check : checks) {
        if (check.outcome == CheckOutcome::not_read) {
            answer.standard_error +=
                "briskelm: " + shown_name(check.path) + ": cannot be read: " + check.reason + "\n";
            continue;
        }
        // Puts a blank line between reports but none before the first, even when unread files came
        // ahead of it.
        if (!answer.standard_output.empty()) answer.standard_output += "\n";
        answer.standard_output += check_report_text(check, style.colour);
    }
    return answer;
}

}  // namespace briskelm
