#include "app/door_plan.h"

#include "app/drop_formats.h"

namespace briskelm {

DoorPlaces door_places(std::string_view current_directory, const RunOptions& options) {
    DoorPlaces places;
    places.directory = std::string(current_directory);
    if (places.directory.empty() || places.directory.back() != '/') places.directory += '/';
    const auto path_of = [&](DropFormatId id) {
        return places.directory + std::string(drop_format(id).file_name);
    };
    places.door_sys = path_of(DropFormatId::door_sys);
    if (drop_format(DropFormatId::door32_sys).written(options)) {
        places.door32 = path_of(DropFormatId::door32_sys);
    }
    places.node = options.node;
    if (options.comm != CommType::local) places.handle = door_line_handle;
    return places;
}

DoorPlan plan_door(const DoorRequest& request, const DoorPlaces& places, bool on_terminal,
                   bool terminal_speaks_cp437) {
    DoorPlan plan;
    plan.command = with_places(request.command, places);
    plan.terminal =
        on_terminal ? DoorTerminal::own_pseudo_terminal : DoorTerminal::standard_handles;
    plan.translation = on_terminal && !request.utf8 && !terminal_speaks_cp437
                           ? DoorTranslation::cp437_to_utf8
                           : DoorTranslation::none;
    return plan;
}

}  // namespace briskelm
