// Text: the program's string type, a counted run of code page 437 bytes that is never translated.
#pragma once

#include <cstdint>
#include <string>

namespace briskelm {

using Text = std::string;
using Byte = std::uint8_t;

}  // namespace briskelm
