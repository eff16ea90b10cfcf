#include "app/door_arguments.h"

#include <array>
#include <string_view>
#include <utility>

namespace briskelm {
namespace {

enum class Place { door_sys, door32, directory, node, handle };

struct Placeholder {
    std::string_view word;  // between the braces
    Place place;
};

constexpr std::array<Placeholder, 5> placeholders = {{
    {"doorsys", Place::door_sys},
    {"door32", Place::door32},
    {"dir", Place::directory},
    {"node", Place::node},
    {"handle", Place::handle},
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
    std::size_t end = at + 1;
    if (end >= text.size() || !is_letter(text[end])) return std::nullopt;
    while (end < text.size() && is_word_char(text[end])) ++end;
    if (end >= text.size() || text[end] != '}') return std::nullopt;
    return text.substr(at + 1, end - at - 1);
}

const Placeholder* known(std::string_view word) {
    for (const Placeholder& p : placeholders) {
        if (p.word == word) return &p;
    }
    return nullptr;
}

std::string value_of(Place place, const DoorPlaces& places) {
    switch (place) {
        case Place::door_sys:
            return places.door_sys;
        case Place::door32:
            return places.door32;
        case Place::directory:
            return places.directory;
        case Place::node:
            return std::to_string(places.node);
        case Place::handle:
            return std::to_string(places.handle);
    }
    return {};
}

std::string known_list() {
    std::string list;
    for (const Placeholder& p : placeholders) {
        if (!list.empty()) list += ' ';
        list += "{" + std::string(p.word) + "}";
    }
    return list;
}

}  // namespace

std::optional<std::string> placeholder_refusal(std::span<const std::string> words,
                                               bool door32_written, bool on_socket) {
    for (const std::string& text : words) {
        for (std::size_t at = text.find('{'); at != std::string::npos;
             at = text.find('{', at + 1)) {
            const auto word = word_at(text, at);
            if (!word) continue;
            const Placeholder* placeholder = known(*word);
            if (placeholder == nullptr) {
                return "unknown placeholder '{" + std::string(*word) + "}' for the door (" +
                       known_list() + ")";
            }
            if (placeholder->place == Place::door32 && !door32_written) {
                return "{door32} needs --door32";
            }
            if (placeholder->place == Place::handle && !on_socket) {
                return "{handle} needs --comm=socket or --comm=telnet";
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
        std::size_t from = 0;
        for (std::size_t at = text.find('{'); at != std::string::npos;
             at = text.find('{', at + 1)) {
            const auto word = word_at(text, at);
            const Placeholder* placeholder = word ? known(*word) : nullptr;
            if (placeholder == nullptr) continue;
            replaced.append(text, from, at - from);
            replaced += value_of(placeholder->place, places);
            from = at + word->size() + 2;
            at = from - 1;
        }
        replaced.append(text, from, std::string::npos);
        out.push_back(std::move(replaced));
    }
    return out;
}

}  // namespace briskelm
