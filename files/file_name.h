// File names as the output files take them: the device-name test and the normalised full path.
#pragma once

#include "core/file_system.h"
#include "core/text.h"

namespace briskelm {

// A name of the form "LPT1:..." whose first four characters, in any case, are one of the
// devices this system knows by name (none of which it has).
bool is_device_name(const Text& name);

struct NormalisedName {
    char drive = 'C';
    // Drive, directory and name, the name in upper case and cut to 8.3, "." and ".."
    // resolved: what the already-open test compares. The current directory stands in it as
    // the system gives it.
    Text full_path;
    // What the file system is handed: the same name, cut and resolved alike but in the case
    // given, relative to the current directory unless the name began with a separator; "/"
    // separates.
    Text system_path;
};

// Raises 64 "Bad file name" for a name refused, 68 "Device unavailable" when the current
// directory of the drive is needed and cannot be read. Only the name given is checked: the
// current directory is taken as it is and does not count against the 129-character limit.
NormalisedName normalise_file_name(const Text& name, const FileSystem& file_system);

}  // namespace briskelm
