// The report of a door's run, written on standard error once the terminal is put back: what
// the door changed in each drop file, field by field, and how the door ended.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app/drop_file.h"

namespace briskelm {

// The lines on one drop file: "DOOR.SYS: unchanged", that the door removed it, or what changed:
// the line count, the line ends, each changed line with its field's name
// ("line 18, seconds left: 13581 -> 13560"), and the lines removed or added, the names those of
// the file's format. written: the file as the run wrote it; after: the file once the door ended,
// none when it is gone. Values are the file's code page 437 bytes, their control bytes shown as
// \xHH.
std::string drop_file_report(const DropFile& written, const std::optional<std::string>& after);

// How the door ended, as the run's status tells it.
struct DoorEnding {
    int exit_status = 0;           // the door's, or 128+N after signal N
    int signal = 0;                // the signal that ended it; 0 when it exited
    std::string_view signal_name;  // "TERM" for signal 15; empty when unknown
    std::chrono::milliseconds ran{0};
};

// "door: exit status 3, ran 4.2 s", or "door: ended by signal 15 (SIGTERM), status 143, ran
// 0.5 s".
std::string door_ending_report(const DoorEnding& ending);

}  // namespace briskelm
