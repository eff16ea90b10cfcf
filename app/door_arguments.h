// The placeholders of a door's command line, such as -D {doorsys}: the drop files' places,
// which the door's kit wants in a form of its own, put into the words where they stand.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace briskelm {

// What the placeholders stand for in a run.
struct DoorPlaces {
    std::string door_sys;   // {doorsys}: the absolute path of DOOR.SYS
    std::string door32;     // {door32}: the absolute path of door32.sys
    std::string directory;  // {dir}: the absolute directory, with a trailing slash
    int node = 1;           // {node}
    int handle = -1;        // {handle}: the socket door's descriptor; -1 in local mode
};

// Why the words cannot be run, before anything is drawn: an unknown placeholder (a brace, a
// word of letters, digits and underscores starting with a letter, a brace), {door32} without
// door32.sys being written, or {handle} without a socket. None when every placeholder is known.
std::optional<std::string> placeholder_refusal(std::span<const std::string> words,
                                               bool door32_written, bool on_socket = false);

// The words with each placeholder replaced, whole or inside a word; every other text, braces
// that hold no word included, as it stands. The door's command is never read by a shell.
std::vector<std::string> with_places(std::span<const std::string> words, const DoorPlaces& places);

}  // namespace briskelm
