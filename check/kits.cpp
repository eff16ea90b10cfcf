/*
 * Maps each kit to its display name, its way of cutting lines and its handling of a short file,
 * keeping no state.
 */
#include "check/kits.h"

namespace briskelm {

std::string_view kit_name(Kit kit) {
    switch (kit) {
        case Kit::open_doors:
            return "OpenDoors";
        case Kit::rm_door:
            return "RMDoor";
        case Kit::godoors:
            return "godoors";
        case Kit::doorlib:
            return "doorlib";
        case Kit::notorious_pty:
            break;
    }
    // A Kit value without a case of its own also ends here and takes this name.
    return "NotoriousPTY";
}

LineSplit line_split_of(Kit kit) {
    switch (kit) {
        case Kit::open_doors:
            return LineSplit::c_text_mode;
        case Kit::rm_door:
            return LineSplit::pascal_read_ln;
        case Kit::godoors:
            return LineSplit::go_scan_lines;
        case Kit::doorlib:
            return LineSplit::rust_lines_trim;
        case Kit::notorious_pty:
            break;
    }
    // A value with no case gets this too, so no splitting is claimed for it.
    return LineSplit::not_known;
}

bool reads_missing_lines_as_empty(Kit kit) {
    return kit == Kit::rm_door;
}

}  // namespace briskelm
