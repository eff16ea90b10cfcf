// The lines of a file as a kit's reader gets them, one read per field, with the kit's own line
// splitting and buffers: a line longer than a C kit's buffer is read in pieces, and every field
// after it comes from the wrong line.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "check/kits.h"

namespace briskelm {

// The buffer one read of a C kit's reader has.
struct ReadBuffer {
    int line = 0;               // the read (1-based); 0 for every read without a row of its own
    int bytes = 0;              // fgets' size: a read takes at most bytes - 1 bytes, LF included
    bool cut_rest = false;      // a longer line is cut and the rest skipped, not read next
    bool skips_commas = false;  // a line holding a comma is skipped and the next one read
};

// One read: the text the kit's code works on. For c_text_mode it still holds what fgets kept
// of the line end (LF, or CR LF), as the C kit's code sees it; for the others, none.
struct KitRead {
    std::string_view text;
    bool present = false;  // false past the end of the file
    bool cut = false;      // the buffer ended the read before the line did: the rest comes next
    bool missing = false;  // past the end of the file, read as an empty line all the same
};

// The first `reads` reads a kit makes of bytes. Buffers apply to c_text_mode only; a kit that
// reads whole lines takes every line whole.
std::vector<KitRead> kit_reads(std::string_view bytes, LineSplit split,
                               std::span<const ReadBuffer> buffers, int reads);

}  // namespace briskelm
