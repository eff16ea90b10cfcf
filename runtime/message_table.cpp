#include "runtime/message_table.h"

#include <array>
#include <cstddef>

namespace briskelm {

namespace {

constexpr std::string_view signature = "<<FMSG>>";
constexpr char end_mark = '\xFF';
constexpr std::uint8_t ordinary_class = 0x10;
constexpr std::uint8_t fallback_number = 255;

struct MessageEntry {
    std::uint8_t message_class;
    std::uint8_t number;
    std::string_view text;
};

// The texts of the errors that the services raise and of the pieces that the run shows. Seven
// entries are raised by nothing in this program: Overflow (6), Division by zero (11), String
// formula too complex (16), the critical errors 24, 25 and 27 and String space corrupt
// (class 90h) come from traps and checks it does not have. They are kept only for the table's
// own test and the report's, which read them as the run time's table has them (the longest
// report line is that of 16). The rest of the run time's table never reaches the screen here,
// and a key without an entry reads as "Unprintable error".
constexpr MessageEntry entries[] = {
    {0x10, 5, "Illegal function call"},
    {0x10, 6, "Overflow"},
    {0x10, 7, "Out of memory"},
    {0x10, 11, "Division by zero"},
    {0x10, 14, "Out of string space"},
    {0x10, 16, "String formula too complex"},
    {0x10, 24, "Device timeout"},
    {0x10, 25, "Device fault"},
    {0x10, 27, "Out of paper"},
    {0x10, 52, "Bad file name or number"},
    {0x10, 53, "File not found"},
    {0x10, 55, "File already open"},
    {0x10, 57, "Device I/O error"},
    {0x10, 61, "Disk full"},
    {0x10, 62, "Input past end of file"},
    {0x10, 63, "Bad record number"},
    {0x10, 64, "Bad file name"},
    {0x10, 67, "Too many files"},
    {0x10, 68, "Device unavailable"},
    {0x10, 70, "Permission denied"},
    {0x10, 71, "Disk not ready"},
    {0x10, 72, "Disk-media error"},
    {0x10, 75, "Path/File access error"},
    {0x10, 76, "Path not found"},
    {0x10, 255, "Unprintable error"},
    {0x80, 0, "Redo from start"},
    {0x80, 7, "Hit any key to return to system"},
    {0x80, 8, " in "},
    {0x80, 11, "module "},
    {0x80, 12, " at address "},
    {0x80, 13, "*Break*"},
    {0x90, 0, "String space corrupt"},
    {0x98, 0, "Requires DOS 2.10 or later"},
};

// Must count exactly what the layout initializer writes, since the array takes its length from
// here. "Overflow" takes 11 bytes: number, class, 8 letters and the closing zero. The 2 is for the
// end marks.
constexpr std::size_t layout_size() {
    std::size_t size = signature.size() + 2;
    for (const MessageEntry& e : entries) size += 2 + e.text.size() + 1;
    return size;
}

constexpr std::array<char, layout_size()> layout = [] {
    std::array<char, layout_size()> bytes{};
    std::size_t at = 0;
    for (char c : signature) bytes[at++] = c;
    for (const MessageEntry& e : entries) {
        bytes[at++] = static_cast<char>(e.number);
        bytes[at++] = static_cast<char>(e.message_class);
        for (char c : e.text) bytes[at++] = c;
        bytes[at++] = '\0';
    }
    bytes[at++] = end_mark;
    bytes[at++] = end_mark;
    return bytes;
}();

// The length is passed explicitly because the layout holds zero bytes, at which a view made from
// the pointer alone would stop.
constexpr MessageTable program_table{std::string_view(layout.data(), layout.size())};

}  // namespace

std::optional<std::string_view> MessageTable::find(std::uint8_t number,
                                                   std::uint8_t message_class) const {
    // Without the signature no entry is read, so text() then returns an empty Text.
    if (!bytes_.starts_with(signature)) return std::nullopt;
    std::size_t at = signature.size();
    while (at + 2 <= bytes_.size()) {
        const auto entry_number = static_cast<std::uint8_t>(bytes_[at]);
        const auto entry_class = static_cast<std::uint8_t>(bytes_[at + 1]);
        // Both bytes must be 0xFF: entry 255 also begins with 0xFF, but its class 0x10 keeps the
        // walk going.
        if (bytes_[at] == end_mark && bytes_[at + 1] == end_mark) break;
        const std::size_t text_start = at + 2;
        const std::size_t text_end = bytes_.find('\0', text_start);
        if (text_end == std::string_view::npos) break;  // a truncated table ends the walk
        if (entry_number == number && entry_class == message_class)
            return bytes_.substr(text_start, text_end - text_start);
        // Steps over the zero byte to the next entry's number.
        at = text_end + 1;
    }
    return std::nullopt;
}

std::optional<std::string_view> MessageTable::find(ErrorKey key) const {
    // Key 0x0035 has class 0, which becomes 0x10, and number 53: "File not found".
    auto message_class = static_cast<std::uint8_t>(key >> 8);
    if (message_class == 0) message_class = ordinary_class;
    return find(static_cast<std::uint8_t>(key & 0xFF), message_class);
}

bool MessageTable::has_text(ErrorKey key) const {
    return find(key).has_value();
}

Text MessageTable::text(ErrorKey key) const {
    if (auto found = find(key)) return Text(*found);
    // Looked up in the same table, so a table lacking this entry too yields an empty Text.
    if (auto fallback = find(fallback_number, ordinary_class)) return Text(*fallback);
    return Text();
}

const MessageTable& program_messages() {
    return program_table;
}

Text message_text(ErrorKey key) {
    return program_messages().text(key);
}

}  // namespace briskelm
