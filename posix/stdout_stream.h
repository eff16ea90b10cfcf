// Redirected standard output: the bytes are gathered and handed to the operating system in
// pieces of at least a buffer's worth, never one write per byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/byte_output.h"

namespace briskelm {

class StdoutStream final : public ByteOutput {
public:
    explicit StdoutStream(int fd = 1, std::size_t buffer_size = 4096);
    ~StdoutStream() override;  // flushes what is left
    StdoutStream(const StdoutStream&) = delete;
    StdoutStream& operator=(const StdoutStream&) = delete;

    void write(std::string_view bytes) override;
    // Writes everything gathered. A failed write (a closed pipe, a full disk) is not reported:
    // those bytes are lost and the run goes on. SIGPIPE must be ignored (SignalGuard does it).
    // A pipe that nobody reads keeps the write waiting only until a break or a termination
    // comes: what is not written then is dropped.
    void flush() override;

private:
    int fd_;
    // fd_ is a pipe or FIFO, whose reader may keep a write waiting; asked at the first flush.
    std::optional<bool> pipe_;
    std::size_t buffer_size_;
    std::string buffer_;
};

}  // namespace briskelm
