#include "posix/stdout_stream.h"

#include <limits.h>
#include <sys/stat.h>

#include "posix/descriptor_write.h"
#include "posix/job_control/run_signals.h"
#include "posix/job_control/signal_block.h"
#include "posix/job_control/signal_flags.h"

namespace briskelm {
namespace {

// A pipe or FIFO can keep a write waiting for as long as its reader likes: it is waited on
// first, where a signal can end the wait, and then written no more than it is sure to take at
// once. A file or a device such as /dev/null takes every write at once.
bool may_keep_writes_waiting(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

bool ending_requested() {
    return signal_flags::ending_requested != 0;
}

}  // namespace

StdoutStream::StdoutStream(int fd, std::size_t buffer_size) : fd_(fd), buffer_size_(buffer_size) {
    buffer_.reserve(buffer_size_);
}

StdoutStream::~StdoutStream() {
    flush();
}

void StdoutStream::write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= buffer_size_) flush();
}

void StdoutStream::flush() {
    if (buffer_.empty()) return;
    // Asked at the first flush: a run on the terminal never writes here.
    if (!pipe_) pipe_ = may_keep_writes_waiting(fd_);
    if (*pipe_) {
        // The handled signals are let through only while the write waits, so that none of them
        // comes between the look at the flags and the wait.
        const SignalBlock held(held_signals());
        (void)write_all(fd_, buffer_,
                        {.wake_mask = &wake_mask(held),
                         .give_up = ending_requested,
                         .wait_first_and_write_at_most = PIPE_BUF});
    } else {
        (void)write_all(fd_, buffer_, {.give_up = ending_requested});
    }
    buffer_.clear();
}

}  // namespace briskelm
