// Readable PC keys in test failures: {00,48h} rather than two raw bytes.
#pragma once

#include <cstdio>
#include <ostream>

#include "core/key_input.h"

namespace briskelm {

inline void PrintTo(const PcKey& key, std::ostream* out) {
    char text[16];
    std::snprintf(text, sizeof text, "{%02X,%02Xh}", key.character, key.scan);
    *out << text;
}

}  // namespace briskelm
