// The drop files a run writes, made from the tables of app/drop_formats.h: DOOR.SYS always, and
// the others that the options ask for, each through its own numbered output file, as this
// program writes them or, with --as, as that board does.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/drop_formats.h"
#include "app/main_texts.h"
#include "app/run_options.h"
#include "core/clock.h"
#include "files/output_files.h"

namespace briskelm {

// One line of a drop file as it is written: its text and the bytes that end it.
struct DropFileLine {
    Text text;
    std::string_view end = "\r\n";
    friend bool operator==(const DropFileLine&, const DropFileLine&) = default;
};

// One drop file as a run writes it: which format, under which name, and its lines.
struct DropFile {
    const DropFormat* format = nullptr;
    Text file_name;
    std::span<const DropLine> layout;  // the lines its fields are named by, in file order
    std::vector<DropFileLine> lines;   // past the layout: a board's empty padding lines
};

// The file's bytes, every line followed by its end.
Text drop_file_bytes(const DropFile& file);

// The names of the files that a run with these options writes, in the order it writes them.
std::vector<Text> drop_file_names(const RunOptions& options);

// The files that a run with these options writes, in the order it writes them, for the name and
// the date of texts; nothing is written.
std::vector<DropFile> drop_files_for(const MainTexts& texts, const RunOptions& options);

// What TASK holds for a door started on these files: the node, which OpenDoors takes from it
// and names the DORINFO file it looks for by.
Text door_task_value(const RunOptions& options);

// Why the options ask for files that cannot be written as asked (a board without the format,
// a value the format cannot hold), as the refusal says it; none when they can.
std::optional<std::string> unwritable_drop_files(const RunOptions& options);

// Writes the one file in the current directory under its format's file number, replacing a
// file of its name: opened, its lines written, closed, so that it is whole on disk when this
// returns. A failure is raised as a run-time error.
void write_drop_file(OutputFiles& files, const DropFile& file);

// Sets texts.today_text and texts.drop_date from the clock, then writes each drop file of the
// options in turn, each closed before the next is opened, so that a failure of one leaves those
// before it whole. Writes nothing on the screen. When the run writes more than DOOR.SYS, the
// error of a failed file names it, so that the report says which file failed. Gives back the
// files as written.
std::vector<DropFile> write_drop_files(OutputFiles& files, const Clock& clock, MainTexts& texts,
                                       const RunOptions& options = {});

}  // namespace briskelm
