/*
 * Turns the text of one read into the value that a kit, or the format itself, takes from it.
 * parse_reading is the way in: it drops absent reads, then hands the text by its Parse value to
 * the helper for the format's meaning, for C, for Pascal or for Go and Rust numbers, and settles a
 * few cases on the spot. The helpers share one spelling of results ("COM1", "local", "ANSI", plain
 * decimals), so equal meanings give equal strings. An empty optional means no judgement, which is
 * not the same as a Reading with stops set. No state is kept between calls.
 */
#include "check/kit_parse.h"

#include <cstdint>

namespace briskelm {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

// Digits only, with a '-' in front where allowed; none for anything else or a number too long
// to matter.
std::optional<long long> strict_integer(std::string_view text, bool sign_allowed) {
    bool negative = false;
    // A '+' is accepted too and dropped: "+5" gives 5. With sign_allowed false, either sign fails
    // the digit test below.
    if (sign_allowed && !text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Any 18 digits fit in a long long, so the loop cannot overflow; leading zeros count towards
    // the 18. A lone sign is empty by now and gives none.
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

Reading value(std::string text) {
    return {false, std::move(text)};
}
Reading number(long long n) {
    return value(std::to_string(n));
}
Reading ansi(bool on) {
    return value(on ? "ANSI" : "ASCII");
}
// The value stays empty, so stops has to be looked at before it.
Reading stops() {
    return {true, {}};
}

std::string port_name(long long port) {
    return port == 0 ? "local" : "COM" + std::to_string(port);
}

std::optional<Reading> comm_type(long long type) {
    switch (type) {
        case 0:
            return value("local");
        case 1:
            return value("serial");
        case 2:
            return value("telnet");
        default:
            return std::nullopt;
    }
}

// COMn: or COMn, and what follows the colon: the port n, 0 for a local caller.
std::optional<Reading> meant_port(std::string_view text) {
    if (text.size() < 4 || text.substr(0, 3) != "COM") return std::nullopt;
    text.remove_prefix(3);
    const std::size_t colon = text.find(':');
    // Without a colon, npos makes substr take all that is left: "COM2:" and "COM2" both give 2,
    // while "COM:" leaves an empty number and gives none.
    const auto port = strict_integer(text.substr(0, colon), false);
    if (!port) return std::nullopt;
    return value(port_name(*port));
}

// The format's own reading is strict: a text that does not fit the field gives none, where c_atoi
// would make it 0.
std::optional<Reading> meant(Parse parse, std::string_view text) {
    switch (parse) {
        case Parse::meant_number:
            if (const auto n = strict_integer(text, true)) return number(*n);
            return std::nullopt;
        case Parse::meant_port:
            return meant_port(text);
        case Parse::meant_comm_type:
            if (const auto n = strict_integer(text, false)) return comm_type(*n);
            return std::nullopt;
        case Parse::meant_graphics_word:
            if (text == "GR" || text == "RIP") return ansi(true);
            if (text == "NG" || text == "7E") return ansi(false);
            return std::nullopt;
        case Parse::meant_emulation:
            if (const auto n = strict_integer(text, false); n && *n <= 4) return ansi(*n != 0);
            return std::nullopt;
        case Parse::meant_graphics_digit:
            if (const auto n = strict_integer(text, false); n && *n <= 2) return ansi(*n != 0);
            return std::nullopt;
        case Parse::meant_seconds: {
            // "  3600.00" is cut at the point, then loses its blanks, leaving "3600". The result
            // stays in seconds and says so through in_seconds, the last member set below.
            std::string_view whole = text.substr(0, text.find('.'));
            while (!whole.empty() && whole.front() == ' ') whole.remove_prefix(1);
            if (const auto n = strict_integer(whole, false))
                return Reading{false, std::to_string(*n), true};
            return std::nullopt;
        }
        default:
            return value(std::string(text));
    }
}

std::optional<Reading> c_reading(Parse parse, std::string_view raw) {
    // Only the two text cases need the line end off; c_atoi stops at it by itself.
    const std::string_view text = without_line_end(raw);
    switch (parse) {
        case Parse::c_number:
            return number(c_atoi(raw));
        case Parse::c_port_fourth_char: {
            if (raw.size() < 4) return std::nullopt;  // past the text: whatever the buffer held
            // One byte decides: '0' gives -1 and so local, '1' gives 0 and so COM1. "COM12:" is
            // COM1 as well, and a byte that is no digit still counts: the ':' of "COM:" is 9 above
            // '1', which makes COM10.
            const int port = raw[3] - '1';
            return value(port == -1 ? "local" : "COM" + std::to_string(port + 1));
        }
        case Parse::c_graphics_first_g:
            // The line end stays on for the compare with RIP, which therefore never matches.
            return ansi(!raw.empty() && upper(raw.front()) == 'G');
        case Parse::c_emulation:
            return ansi(c_atoi(raw) != 0);
        case Parse::c_graphics_first_not_0:
            // An empty line is ANSI too, since its LF is not '0'.
            return ansi(raw.empty() || raw.front() != '0');
        case Parse::c_name_35:
            return value(std::string(text.substr(0, 35)));
        case Parse::c_text_25:
            return value(std::string(text.substr(0, 25)));
        case Parse::c_seconds_to_minutes:
            // Whole minutes only: "3599.00" is read as 3599 and gives 59.
            return number(c_atoi(raw) / 60);
        default:
            return std::nullopt;
    }
}

std::optional<Reading> pascal_reading(Parse parse, std::string_view text) {
    // StrToIntDef: a blank after the number gives the default; one in front was not measured.
    const auto pascal_int = [](std::string_view t, long long fallback) -> std::optional<long long> {
        // Two kinds of failure are kept apart: " 5" gives none, so nothing is judged, while "5 ",
        // "abc" and an empty text give the fallback. The test has to come first, as strict_integer
        // would send a leading blank to the fallback too.
        if (!t.empty() && (t.front() == ' ' || t.front() == '\t')) return std::nullopt;
        return strict_integer(t, true).value_or(fallback);
    };
    switch (parse) {
        case Parse::pascal_number:
            if (const auto n = pascal_int(text, 0)) return number(*n);
            return std::nullopt;
        case Parse::pascal_seconds:
            if (const auto n = pascal_int(text, 0)) return Reading{false, std::to_string(*n), true};
            return std::nullopt;
        case Parse::pascal_port_to_last:
            if (text.size() < 4) return std::nullopt;
            // Three bytes in front and the last one go, whatever they are: "COM1:" leaves "1", but
            // "COM1" leaves nothing, falls back to 0 and reads as local. The size test above keeps
            // size() - 4 from wrapping round.
            if (const auto n = pascal_int(text.substr(3, text.size() - 4), 0))
                return value(port_name(*n));
            return std::nullopt;
        case Parse::pascal_port_from_fourth:
            if (text.size() < 3) return std::nullopt;
            // Here the colon is not cut: "COM1" gives COM1, but "COM1:" is no integer, falls back
            // to 0 and reads as local. substr(3) throws on fewer than three bytes, hence the test
            // above.
            if (const auto n = pascal_int(text.substr(3), 0)) return value(port_name(*n));
            return std::nullopt;
        case Parse::pascal_graphics_gr:
            return ansi(text.size() == 2 && upper(text[0]) == 'G' && upper(text[1]) == 'R');
        case Parse::pascal_emulation:
            // Only the exact text "0" is ASCII; an empty line or "00" reads as ANSI.
            return ansi(text != "0");
        case Parse::pascal_graphics_only_1:
            return ansi(text.empty() || text == "1");
        case Parse::pascal_comm_type:
            if (const auto n = pascal_int(text, 0)) return comm_type(*n);
            return std::nullopt;
        case Parse::pascal_text:
            return value(std::string(text));
        default:
            return std::nullopt;
    }
}

// Go and Rust: an integer, or the door stops; an ANSI line's number is the door's own to read.
std::optional<Reading> strict_reading(Quantity quantity, std::string_view text) {
    const auto n = strict_integer(text, true);
    // Tested before the quantity, so that an ANSI line that holds no integer still stops the door.
    if (!n) return stops();
    if (quantity == Quantity::ansi) return std::nullopt;
    return number(*n);
}

}  // namespace

long long c_atoi(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && is_c_space(text[at])) ++at;
    bool negative = false;
    // One sign at most is stepped over: "-7" gives -7, "--7" gives 0.
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    long long value = 0;
    // Digits after the 18th are left unread, which keeps value within a long long.
    for (int digits = 0; at < text.size() && is_digit(text[at]) && digits < 18; ++at, ++digits)
        value = value * 10 + (text[at] - '0');
    return negative ? -value : value;
}

std::string_view without_line_end(std::string_view text) {
    // LF goes before CR, so "a\r\n" becomes "a"; in the other order the CR would stay.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

std::string title_cased(std::string_view text) {
    std::string out;
    bool word_start = true;
    for (const char c : text) {
        out += word_start ? upper(c) : lower(c);
        // Only a space starts a word: "mary-ann LEE" becomes "Mary-ann Lee".
        word_start = c == ' ';
    }
    return out;
}

std::optional<Reading> parse_reading(Parse parse, Quantity quantity, const KitRead& read) {
    // Must come first: an absent read has an empty text, which several parses would take for 0 or
    // ANSI.
    if (!read.present) return std::nullopt;
    const std::string_view text = read.text;
    switch (parse) {
        case Parse::meant_number:
        case Parse::meant_port:
        case Parse::meant_comm_type:
        case Parse::meant_graphics_word:
        case Parse::meant_emulation:
        case Parse::meant_graphics_digit:
        case Parse::meant_seconds:
        case Parse::meant_text:
            return meant(parse, text);
        case Parse::c_number:
        case Parse::c_port_fourth_char:
        case Parse::c_graphics_first_g:
        case Parse::c_emulation:
        case Parse::c_graphics_first_not_0:
        case Parse::c_name_35:
        case Parse::c_text_25:
        case Parse::c_seconds_to_minutes:
            return c_reading(parse, text);
        case Parse::go_number:
        case Parse::rust_number:
            return strict_reading(quantity, text);
        case Parse::rust_comm_type: {
            const auto n = strict_integer(text, true);
            if (!n) return std::nullopt;
            // An integer outside 0 to 2 counts as 0, so "7" reads as local.
            return comm_type(*n >= 0 && *n <= 2 ? *n : 0);
        }
        case Parse::go_text:
        case Parse::rust_text:
            return value(std::string(text));
        case Parse::python_graphics_from_expert:
            // Measured on the expert-mode line's own N; what GR there would give is not known.
            if (text == "GR") return std::nullopt;
            return ansi(false);
        case Parse::python_text_right_trimmed: {
            std::string_view t = text;
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
            return value(std::string(t));
        }
        default:
            // The Pascal parses land here, and so would a new Parse value without a case above;
            // pascal_reading gives none for one it does not know.
            return pascal_reading(parse, text);
    }
}

}  // namespace briskelm
