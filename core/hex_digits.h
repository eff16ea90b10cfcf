// Upper-case hexadecimal digits, for the texts that show numbers so: the location of an error
// report (hhhh:hhhh), a control byte of a refused argument (\xHH) and the key map's bytes in
// the documentation (1B).
#pragma once

#include <string>

namespace briskelm {

// Appends the lowest `digits` hexadecimal digits of value, most significant first.
inline void append_hex_digits(std::string& out, unsigned value, int digits) {
    constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xFU];
}

}  // namespace briskelm
