// The bytes between a door's terminal and the user's, translated as a board's caller would see
// and send them: the door's code page 437 output as UTF-8, and the keys typed in UTF-8 as code
// page 437. Both are streams: a read may end anywhere, inside an escape sequence or a character,
// and what follows in the next read is taken up where the last one stopped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace briskelm {

// A door's output into UTF-8. Printable bytes (20h-7Eh, 80h-FFh) become their code page 437
// glyphs; the control bytes (00h-1Fh and 7Fh: CR, LF, BS, BEL, TAB, ESC ...) stay controls, and
// escape sequences (CSI, the control strings OSC, DCS, SOS, PM and APC, and the short forms such
// as ESC ( B) pass as they are, a byte of a sequence never taken for a glyph.
class DoorOutputTranslator {
public:
    // Appends the translation of bytes to out.
    void translate(std::string_view bytes, std::string& out);
    // True while a sequence begun in earlier bytes has not ended.
    bool inside_sequence() const { return state_ != State::text; }

private:
    enum class State : std::uint8_t {
        text,
        escape,            // ESC seen
        escape_tail,       // ESC and intermediates (20h-2Fh): a final byte ends it
        control_sequence,  // ESC [: parameters and intermediates, then a final byte
        control_string,    // OSC, DCS, SOS, PM, APC: up to BEL or ST
        string_escape,     // ESC inside a control string: a backslash ends the string
    };
    // One byte of a sequence, passed through; the next state.
    State after_sequence_byte(std::uint8_t byte) const;

    State state_ = State::text;
};

// Typed UTF-8 into code page 437 bytes. ASCII (escape sequences of the keys included) passes as
// it is; a character of code page 437 becomes its byte; a character that code page 437 lacks,
// and bytes that are no UTF-8, are not sent.
class TypedKeyTranslator {
public:
    void translate(std::string_view bytes, std::string& out);

private:
    char32_t partial_ = 0;         // the bits of a character begun in earlier bytes
    std::uint8_t continuing_ = 0;  // continuation bytes still to come
    std::uint8_t length_ = 0;      // the character's whole length in bytes
};

}  // namespace briskelm
