// The one way a system call interrupted by a signal (EINTR) is made again. The handlers are
// installed without SA_RESTART, so that waits wake up and look at the signal flags; every other
// call that a signal cuts into is simply made again here.
//
// Not made again (each says so where it stands): close(2), since Linux has released the
// descriptor even when it reports EINTR; the waits (poll, ppoll), the reads of the keys and the
// writes that must wake for a signal, where EINTR is the cue to look at the flags before waiting
// again; and raw mode set when the terminal is taken again, which stops trying once the run is
// ending.
#pragma once

#include <cerrno>

namespace briskelm {

// No bound: a call interrupted by each of a burst of signals (a window being dragged while a
// FIFO is full) is made again as often as it takes.
inline constexpr int unbounded_tries = 0;
// A bound for the terminal's calls, which signal handlers make too: a terminal that answers
// EINTR to every call cannot hang the run or a handler; a real interruption is over after one
// more try.
inline constexpr int terminal_call_tries = 100;

// Makes call() again while it fails with EINTR: call returns a negative value and sets errno on
// failure, as system calls do. Gives up after most_tries calls unless most_tries is
// unbounded_tries. Safe in a signal handler.
template <class Call>
auto retry_interrupted(Call call, int most_tries = unbounded_tries) {
    auto result = call();
    for (int tries = 1; result < 0 && errno == EINTR; ++tries) {
        if (most_tries != unbounded_tries && tries >= most_tries) break;
        result = call();
    }
    return result;
}

// The same for a call that returns an errno (0: done) instead of setting errno, as the
// TerminalControl's calls do: made again while it returns EINTR. Returns its last answer.
template <class Call>
int retry_interrupted_errno(Call call, int most_tries = unbounded_tries) {
    int error = call();
    for (int tries = 1; error == EINTR; ++tries) {
        if (most_tries != unbounded_tries && tries >= most_tries) break;
        error = call();
    }
    return error;
}

}  // namespace briskelm
