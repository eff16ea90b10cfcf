// The location that a run-time error report names: where the main sequence called the service
// that was running, as a segment and an offset of 16 bits each.
#pragma once

#include <cstdint>

#include "core/text.h"

namespace briskelm {

// The main sequence's code stands in one segment; each of its service calls is told apart by
// the offset just behind the call.
inline constexpr std::uint16_t main_code_segment = 0x1F3A;

struct CallSite {
    std::uint16_t segment = main_code_segment;
    std::uint16_t offset = 0;  // 0 until the main sequence calls its first service
    friend bool operator==(const CallSite&, const CallSite&) = default;
};

// The site as a report shows it: hhhh:hhhh in upper-case hexadecimal.
Text call_site_text(CallSite site);

}  // namespace briskelm
