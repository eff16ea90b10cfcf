/*
 * Formats a call site for the error report; offset 0x2B gives 1F3A:002B.
 */
#include "runtime/call_site.h"

#include "core/hex_digits.h"

namespace briskelm {

Text call_site_text(CallSite site) {
    Text out;
    append_hex_digits(out, site.segment, 4);
    out += ':';
    append_hex_digits(out, site.offset, 4);
    return out;
}

}  // namespace briskelm
