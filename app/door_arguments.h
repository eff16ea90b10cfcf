// The placeholders of a door's command line, such as -D {doorsys}: the drop files' places,
// which the door's kit wants in a form of its own, put into the words where they stand.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/drop_formats.h"

namespace briskelm {

// What the placeholders stand for in a run.
struct DoorPlaces {
    std::string directory;  // {dir}: the absolute directory, with a trailing slash
    int node = 1;           // {node}
    // The absolute path of the file of each format the run writes (the first, where a board
    // writes several alike): {doorsys}, {door32}, {dorinfo}, {chain}.
    std::vector<std::pair<DropFormatId, std::string>> files;
    int handle = -1;  // {handle}: the socket door's descriptor; -1 in local mode

    // The path of the format's file; none when the run does not write one.
    std::optional<std::string> file(DropFormatId format) const;
};

// The placeholders, as the refusals list them: "{doorsys} {door32} ...".
std::string placeholder_list();

// Why the words cannot be run, before anything is drawn: an unknown placeholder (a brace, a
// word of letters, digits and underscores starting with a letter, a brace), or, given the
// places, one of a file that the run does not write ({door32} without --door32). None when
// every placeholder can be filled.
std::optional<std::string> placeholder_refusal(std::span<const std::string> words,
                                               const DoorPlaces* places = nullptr);

// The words with each placeholder replaced, whole or inside a word; every other text, braces
// that hold no word included, as it stands. The door's command is never read by a shell.
std::vector<std::string> with_places(std::span<const std::string> words, const DoorPlaces& places);

}  // namespace briskelm
