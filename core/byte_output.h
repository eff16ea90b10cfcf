// Standard output as a byte stream, for when it is redirected to a file or a pipe.
#pragma once

#include <string_view>

namespace briskelm {

class ByteOutput {
public:
    virtual ~ByteOutput() = default;
    // Buffers the bytes; a failed write is not reported and the run goes on.
    virtual void write(std::string_view bytes) = 0;
    // Hands everything buffered to the operating system.
    virtual void flush() = 0;
};

}  // namespace briskelm
