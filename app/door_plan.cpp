/*
 * Works out from the options where the drop files will be, then how the door is started on them.
 * door_places also serves to check a command line before a run, so it only builds names and opens
 * no file itself.
 */
#include "app/door_plan.h"

#include "app/drop_file.h"

namespace briskelm {

DoorPlaces door_places(std::string_view current_directory, const RunOptions& options) {
    DoorPlaces places;
    places.directory = std::string(current_directory);
    // File names are appended straight to the directory, so it must end in one slash; "/" itself
    // stays "/".
    if (places.directory.empty() || places.directory.back() != '/') places.directory += '/';
    places.node = options.node;
    if (options.comm != CommType::local) places.handle = door_line_handle;
    // The names depend on the options alone (the node, the board), not on the caller.
    for (const DropFile& file : drop_files_for(MainTexts{}, options)) {
        // Keeps the first file of a format, the one its placeholder stands for.
        if (!places.file(file.format->id)) {
            places.files.emplace_back(file.format->id, places.directory + file.file_name);
        }
    }
    return places;
}

DoorPlan plan_door(const DoorRequest& request, const RunOptions& options, const DoorPlaces& places,
                   bool on_terminal, bool terminal_speaks_cp437) {
    DoorPlan plan;
    plan.command = with_places(request.command, places);
    plan.task = door_task_value(options);
    plan.terminal =
        on_terminal ? DoorTerminal::own_pseudo_terminal : DoorTerminal::standard_handles;
    plan.translation = on_terminal && !request.utf8 && !terminal_speaks_cp437
                           ? DoorTranslation::cp437_to_utf8
                           : DoorTranslation::none;
    return plan;
}

}  // namespace briskelm
