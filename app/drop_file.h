// The DOOR.SYS drop file: 32 lines describing a local caller, written as file number 1.
#pragma once

#include "app/main_texts.h"
#include "core/clock.h"
#include "files/output_files.h"

namespace briskelm {

// Sets texts.today_text and texts.drop_date from the clock, then writes DOOR.SYS in the
// current directory, replacing one that is there, with the name in upper case. Writes
// nothing on the screen; a failure of the files is raised as a run-time error.
void write_drop_file(OutputFiles& files, const Clock& clock, MainTexts& texts);

}  // namespace briskelm
