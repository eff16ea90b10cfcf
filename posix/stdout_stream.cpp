#include "posix/stdout_stream.h"

#include "posix/terminal_write.h"

namespace briskelm {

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
    write_all(fd_, buffer_);
    buffer_.clear();
}

}  // namespace briskelm
