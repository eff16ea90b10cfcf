// The drop files: DOOR.SYS, 32 lines describing a local caller, written as file number 1, and
// with --door32 door32.sys, 11 lines for the same caller, as file number 2.
#pragma once

#include <string_view>
#include <vector>

#include "app/main_texts.h"
#include "app/run_options.h"
#include "core/clock.h"
#include "files/output_files.h"

namespace briskelm {

// Sets texts.today_text and texts.drop_date from the clock, then writes DOOR.SYS in the
// current directory, replacing one that is there, with the name in upper case and the
// caller's values of the options; then, when the options ask for it, door32.sys likewise.
// DOOR.SYS is closed before door32.sys is opened, so a failure of the second leaves the first
// whole. Writes nothing on the screen; a failure of the files is raised as a run-time error.
void write_drop_file(OutputFiles& files, const Clock& clock, MainTexts& texts,
                     const RunOptions& options = {});

// A drop file that a run writes: its name in the current directory, and the name of the field
// on each line, in file order.
struct DropFileLayout {
    std::string_view file_name;
    std::vector<std::string_view> fields;
};

// The drop files that write_drop_file writes with these options, in the order it writes them.
std::vector<DropFileLayout> drop_file_layouts(const RunOptions& options);

}  // namespace briskelm
