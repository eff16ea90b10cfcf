#include "runtime/call_site.h"

namespace briskelm {

namespace {

void append_hex(Text& out, std::uint16_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
}

}  // namespace

Text call_site_text(CallSite site) {
    Text out;
    append_hex(out, site.segment);
    out += ':';
    append_hex(out, site.offset);
    return out;
}

}  // namespace briskelm
