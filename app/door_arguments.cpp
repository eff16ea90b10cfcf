/*
 * Finds {word} placeholders in a door's words and either says why they cannot be filled or fills
 * them. Both ways scan with word_at, look the word up in one table and get its value from
 * value_of, so what is refused and what is replaced follow the same rules. placeholder_refusal is
 * meant to run first: with_places has no way to report a placeholder without a value and puts
 * nothing in its stead.
 */
#include "app/door_arguments.h"

#include <array>

namespace briskelm {
namespace {

enum class Place { file, directory, node, handle };

struct Placeholder {
    std::string_view word;  // between the braces
    Place place;
    // Read only when place is file; the other rows carry door_sys just to fill the field.
    DropFormatId format;      // for Place::file
    std::string_view option;  // what writes that file (or gives the handle), for the refusal
};

// The order of the rows is the order in which refusals list them. The size is fixed by hand: a row
// too few would leave an entry with an empty word, listed as "{}".
constexpr std::array<Placeholder, 7> placeholders = {{
    {"doorsys", Place::file, DropFormatId::door_sys, {}},
    {"door32", Place::file, DropFormatId::door32_sys, "--door32"},
    {"dorinfo", Place::file, DropFormatId::dorinfo, "--dorinfo"},
    {"chain", Place::file, DropFormatId::chain_txt, "--chain"},
    {"dir", Place::directory, DropFormatId::door_sys, {}},
    {"node", Place::node, DropFormatId::door_sys, {}},
    {"handle", Place::handle, DropFormatId::door_sys, "--comm=socket or --comm=telnet"},
}};

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_word_char(char c) {
    return is_letter(c) || (c >= '0' && c <= '9') || c == '_';
}

// The placeholder's word that starts at text[at] (a brace), or none when no word in braces
// starts there.
std::optional<std::string_view> word_at(std::string_view text, std::size_t at) {
    // at must be the position of a brace. For "{node}" at 0, end runs from 1 to 5 and the four
    // characters between are returned, as a view into text. "{}", "{1}" and "{a b}" give none and
    // so stay plain text.
    std::size_t end = at + 1;
    if (end >= text.size() || !is_letter(text[end])) return std::nullopt;
    while (end < text.size() && is_word_char(text[end])) ++end;
    if (end >= text.size() || text[end] != '}') return std::nullopt;
    return text.substr(at + 1, end - at - 1);
}

// "{word}", built by appending: g++ 12 at -O3 takes "{" + std::string for an overlapping copy.
std::string braced(std::string_view word) {
    std::string text = "{";
    text += word;
    text += '}';
    return text;
}

// The match is exact, case included, so {NODE} is an unknown placeholder. The pointer is into the
// static table and stays good.
const Placeholder* known(std::string_view word) {
    for (const Placeholder& p : placeholders) {
        if (p.word == word) return &p;
    }
    return nullptr;
}

std::optional<std::string> value_of(const Placeholder& placeholder, const DoorPlaces& places) {
    switch (placeholder.place) {
        case Place::file:
            return places.file(placeholder.format);
        case Place::directory:
            return places.directory;
        case Place::node:
            return std::to_string(places.node);
        case Place::handle:
            // Only a negative handle means none; 0 is a possible descriptor.
            if (places.handle < 0) return std::nullopt;
            return std::to_string(places.handle);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> DoorPlaces::file(DropFormatId format) const {
    for (const auto& [id, path] : files) {
        if (id == format) return path;
    }
    return std::nullopt;
}

std::string placeholder_list() {
    std::string list;
    for (const Placeholder& p : placeholders) {
        if (!list.empty()) list += ' ';
        list += braced(p.word);
    }
    return list;
}

std::optional<std::string> placeholder_refusal(std::span<const std::string> words,
                                               const DoorPlaces* places) {
    for (const std::string& text : words) {
        // The search goes on one character past the brace, not past the word, so in "{{node}" the
        // first brace gives no word and the second still does.
        for (std::size_t at = text.find('{'); at != std::string::npos;
             at = text.find('{', at + 1)) {
            const auto word = word_at(text, at);
            if (!word) continue;
            const Placeholder* placeholder = known(*word);
            if (placeholder == nullptr) {
                std::string refusal = "unknown placeholder '";
                refusal += braced(*word);
                refusal += "' for the door (";
                refusal += placeholder_list();
                refusal += ")";
                return refusal;
            }
            if (places != nullptr && !value_of(*placeholder, *places)) {
                std::string refusal = braced(*word);
                refusal += " needs ";
                refusal += placeholder->option;
                return refusal;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> with_places(std::span<const std::string> words, const DoorPlaces& places) {
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const std::string& text : words) {
        std::string replaced;
        // from is the first character of text not yet copied. In "-n{node}x" the brace is at 2:
        // "-n" and the number are appended, from becomes 2 + 4 + 2 = 8, and at becomes 7 so that
        // the next search starts at 8.
        std::size_t from = 0;
        for (std::size_t at = text.find('{'); at != std::string::npos;
             at = text.find('{', at + 1)) {
            const auto word = word_at(text, at);
            const Placeholder* placeholder = word ? known(*word) : nullptr;
            // from stays where it was, so the text passed over is copied later with what follows
            // it.
            if (placeholder == nullptr) continue;
            replaced.append(text, from, at - from);
            // The value goes into replaced, which is not searched again: a directory whose name
            // holds "{node}" is put in as it is.
            replaced += value_of(*placeholder, places).value_or("");
            from = at + word->size() + 2;
            at = from - 1;
        }
        // Copies the tail, or the whole word when nothing was replaced. from is at most
        // text.size(), which append accepts and then adds nothing.
        replaced.append(text, from, std::string::npos);
        out.push_back(std::move(replaced));
    }
    return out;
}

}  // namespace briskelm
