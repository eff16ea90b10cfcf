// Starting the door as its own process, the way env starts its command: a name without a slash
// is looked up in PATH, the words go to execve as they are, and no shell ever reads them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace briskelm {

// A door started, or why it could not be: exec_error is the errno of the exec (ENOENT when no
// file of that name was found, EACCES, ENOEXEC, ...), and then no process is left.
struct DoorProcess {
    pid_t pid = -1;
    int exec_error = 0;
};

// The files that execve is tried on, in order, for the door's name: the name itself when it
// holds a slash; else the name in each directory of search_path (PATH), where empty and
// relative entries are left out, so that a door is never found in whatever directory the run
// happens to be in.
std::vector<std::string> door_candidates(const std::string& name, const std::string& search_path);

// The search path of the environment: PATH, or the system's default path when PATH is unset.
std::string door_search_path();

// A socket door's line: the descriptor fd of the run's that the door inherits as number handle,
// its standard handles then /dev/null, in a session of its own with no controlling terminal.
struct InheritedLine {
    int fd = -1;  // -1: no line
    int handle = -1;
};

// Starts the door on terminal_fd as its controlling terminal, in a session of its own, on its
// standard input, output and error; or, with terminal_fd -1, on the run's own standard handles
// in the run's process group. The door inherits no other descriptor (every one is closed on
// exec), no signal disposition the run installed and no blocked signal, and the environment as
// it is but TASK, which is task. Returns once the exec has succeeded or failed. With a line,
// terminal_fd is not used.
DoorProcess start_door(const std::vector<std::string>& command, const std::string& task,
                       int terminal_fd, InheritedLine line = {});

}  // namespace briskelm
