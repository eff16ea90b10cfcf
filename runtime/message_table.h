// The message table: the texts of every run-time error, report piece and prompt that the
// services show, kept in the run time's own byte layout, and the lookup of a text by its key.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/endings.h"
#include "core/text.h"

namespace briskelm {

// A message table in its byte layout: the signature "<<FMSG>>", then entries of a number byte,
// a class byte and the text ended by a zero byte, and 0xFF 0xFF where the next entry's number
// and class would stand.
class MessageTable {
public:
    explicit constexpr MessageTable(std::string_view bytes) : bytes_(bytes) {}

    // The text of the first entry whose number and class equal the key's; a class of 0 is
    // read as 0x10. A key without an entry gets the text of class 0x10 number 255.
    Text text(ErrorKey key) const;
    // True when the key has an entry of its own, false when text() gives the fallback.
    bool has_text(ErrorKey key) const;
    std::string_view bytes() const { return bytes_; }

private:
    std::optional<std::string_view> find(std::uint8_t number, std::uint8_t message_class) const;
    std::optional<std::string_view> find(ErrorKey key) const;

    std::string_view bytes_;
};

// The table of this program.
const MessageTable& program_messages();

// The text of key in the program's table ("Unprintable error" for a key without one).
Text message_text(ErrorKey key);

}  // namespace briskelm
