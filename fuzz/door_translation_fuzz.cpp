// The translation between a door's code page 437 terminal and the user's UTF-8 one, over
// arbitrary bytes cut into arbitrary reads.
//
// Input: two bytes choosing where the reads are cut, then the door's bytes.
//
// Checked: the door's output translated in three reads is the output translated at once, and so
// are the keys; text without ESC is translated byte by byte (each byte its glyph, controls as
// they are) into valid UTF-8; and the keys typed as that UTF-8 come back as the door's bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/fuzz_input.h"
#include "terminal/door_translation.h"

namespace briskelm {
namespace {

template <class Translator>
std::string in_three_reads(std::string_view bytes, std::size_t first, std::size_t second) {
    Translator translator;
    std::string out;
    translator.translate(bytes.substr(0, first), out);
    translator.translate(bytes.substr(first, second - first), out);
    translator.translate(bytes.substr(second), out);
    return out;
}

template <class Translator>
std::string at_once(std::string_view bytes) {
    Translator translator;
    std::string out;
    translator.translate(bytes, out);
    return out;
}

// Valid UTF-8 of at most three bytes a character: a code page 437 glyph's form.
bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = lead < 0x80             ? 1
                                   : (lead & 0xE0) == 0xC0 ? 2
                                   : (lead & 0xF0) == 0xE0 ? 3
                                                           : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace
}  // namespace briskelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace briskelm;
    fuzz::FuzzInput input(data, size);
    const std::uint8_t cut_a = input.byte();
    const std::uint8_t cut_b = input.byte();
    const std::string_view door = input.rest();
    std::size_t first = door.empty() ? 0 : cut_a % (door.size() + 1);
    std::size_t second = door.empty() ? 0 : cut_b % (door.size() + 1);
    if (first > second) std::swap(first, second);

    const std::string shown = at_once<DoorOutputTranslator>(door);
    fuzz::require(in_three_reads<DoorOutputTranslator>(door, first, second) == shown,
                  "the door's output translates alike wherever its reads are cut");
    const std::string keys = at_once<TypedKeyTranslator>(door);
    fuzz::require(in_three_reads<TypedKeyTranslator>(door, first, second) == keys,
                  "the keys translate alike wherever their reads are cut");

    if (door.find('\x1b') == std::string_view::npos) {
        fuzz::require(is_utf8(shown), "text without ESC is shown as valid UTF-8");
        fuzz::require(shown.size() >= door.size(), "every byte of text is shown");
        fuzz::require(at_once<TypedKeyTranslator>(shown) == door,
                      "the glyphs typed back are the door's bytes");
    }
    return 0;
}
