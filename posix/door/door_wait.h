// The door's end: reaped when it comes, or brought about when the run must end first.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace briskelm {

// How long a door hung up may take to end before it is killed: long enough for a door to write
// back its drop file, short enough that a run told to end does end.
inline constexpr std::chrono::milliseconds hang_up_grace{3000};

// True once the door has ended. Never waits, and reaps nothing: the door stays a zombie until
// collected, so that the id of its process group cannot be taken by another meanwhile.
bool door_has_ended(pid_t pid);
// Reaps the door, waiting for its end: its wait status.
int collect_door(pid_t pid);

// Ends a door for a run that must end: SIGHUP, with SIGCONT in case it is stopped, to its
// process group (own_group: the door leads a group of its own, as on its own terminal) or to it
// alone; then up to hang_up_grace for it to end, and SIGKILL after that. The door is reaped:
// nothing of it is left running. Returns its wait status.
int end_door(pid_t pid, bool own_group);

// The wait status as the run's exit status: the door's own, or 128+N after signal N.
int exit_status_of(int wait_status);

}  // namespace briskelm
