// Where the terminal's cursor stands at start-up, asked with a cursor position report: the
// Console starts from it, as the PC's cursor is read at start.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace briskelm {

struct CursorReport {
    int row = 1;  // 1-based, as the terminal says it (tmux may answer column 81)
    int column = 1;
    std::size_t start = 0;   // where the reply ESC [ row ; column R begins in the bytes
    std::size_t length = 0;  // and how long it is
};

// The first reply ESC [ row ; column R in bytes, if a whole one is there.
std::optional<CursorReport> find_cursor_report(std::string_view bytes);

// Sends CSI 6n and waits up to `limit` for the reply. Every other byte read meanwhile is a key
// typed ahead and is appended to typed_ahead, for the key input. No value when there is no
// keyboard in raw mode or no screen, or when no reply came in time: the reply may still come,
// so the key input must then be told to expect it.
std::optional<CursorReport> ask_cursor_position(
    Terminal& terminal, std::string& typed_ahead,
    std::chrono::milliseconds limit = std::chrono::milliseconds(500));

}  // namespace briskelm
