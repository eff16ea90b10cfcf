#include "files/file_name.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/endings.h"

namespace briskelm {
namespace {

// Tested in this order.
constexpr std::array<std::string_view, 9> device_names = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                          "LPT1", "LPT2", "LPT3", "PIPE"};

constexpr std::string_view refused_characters = "\"+,:;<=>[]|";

constexpr std::size_t longest_path = 129;
constexpr int longest_base = 8;
constexpr int longest_extension = 3;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_refused(char c) {
    return static_cast<unsigned char>(c) < 0x20 || refused_characters.find(c) != Text::npos;
}

// Builds the full path one character of the name at a time. The path is held as one text;
// a stack of where each directory component starts lets ".." cut the last one off again.
class PathBuilder {
public:
    explicit PathBuilder(char drive) : drive_(drive) { path_ = {drive, ':'}; }

    // The name is relative: the path starts with the current directory.
    void start_in(Text directory) {
        if (directory.empty() || !is_separator(directory[0])) directory.insert(0, 1, '\\');
        const char separator = directory[0];
        path_ += separator;
        std::size_t at = 1;
        while (at <= directory.size()) {
            std::size_t end = std::min(directory.find(separator, at), directory.size());
            if (end > at) {
                starts_.push_back(path_.size());
                path_.append(directory, at, end - at);
                path_ += separator;
            }
            at = end + 1;
        }
        directory_end_ = path_.size();
        relative_ = true;
        begin_component();
    }

    // The name begins with a separator: the path starts at the root.
    void start_at_root(char separator) {
        path_ += separator;
        directory_end_ = path_.size();
        begin_component();
    }

    void add(char c) {
        if (is_separator(c)) {
            if (end_component()) append(c);
            begin_component();
            return;
        }
        if (is_refused(c)) raise_error(error::bad_file_name);
        if (dots_ > 0 || (c == '.' && path_.size() == component_start_)) {
            add_dot_component_character(c);
            return;
        }
        if (c == '*' || c == '?') wild_ = true;
        if (c == '.') {
            if (in_extension_) raise_error(error::bad_file_name);
            in_extension_ = true;
            append(c);
        } else if (in_extension_) {
            // Characters past the third of the extension are dropped without an error.
            if (extension_length_ < longest_extension) {
                ++extension_length_;
                append(c);
            }
        } else if (base_length_ == longest_base) {
            in_extension_ = true;
            append('.');
            extension_length_ = 1;
            append(c);
        } else {
            ++base_length_;
            append(c);
        }
    }

    NormalisedName finish() {
        if (wild_) raise_error(error::bad_file_name);
        end_component();
        // The name's own part of the full path is upper case, so that the already-open test
        // takes DOOR.SYS and door.sys for one file, as the names of one file on DOS; the
        // system is handed the name in the case given, so that a name the doors look for in
        // lower case (door32.sys) is made so.
        Text full_path = path_;
        std::transform(full_path.begin() + static_cast<std::ptrdiff_t>(directory_end_),
                       full_path.end(),
                       full_path.begin() + static_cast<std::ptrdiff_t>(directory_end_), upper);
        Text system_path;
        for (int i = 0; i < climbs_into_directory_; ++i) system_path += "../";
        std::size_t from = relative_ ? directory_end_ : 2;
        std::transform(path_.begin() + static_cast<std::ptrdiff_t>(from), path_.end(),
                       std::back_inserter(system_path), [](char c) { return c == '\\' ? '/' : c; });
        // The name is the current directory itself. A character appended, not a literal
        // assigned: g++ 12 at -O3 inlines the assignment's copy and reports a false overlap
        // (-Wrestrict, GCC bug 105329) for a one-character literal assigned to a std::string.
        if (system_path.empty()) system_path.push_back('.');
        return {drive_, full_path, system_path};
    }

private:
    static constexpr std::size_t root_end = 3;  // after the drive, the colon and the root

    void begin_component() {
        component_start_ = path_.size();
        base_length_ = 0;
        extension_length_ = 0;
        in_extension_ = false;
        wild_ = false;
        dots_ = 0;
    }

    // A component made of dots only is "." or ".."; anything else that starts with a dot is
    // refused.
    void add_dot_component_character(char c) {
        if (c != '.' || dots_ == 2) raise_error(error::bad_file_name);
        ++dots_;
        append(c);
    }

    // Settles the component just read: "." goes, ".." takes the component before it along.
    // False when the component went, and with it the separator that follows.
    bool end_component() {
        if (dots_ == 0) {
            // An empty component (two separators in a row) is nothing ".." could climb over.
            if (path_.size() > component_start_) starts_.push_back(component_start_);
            return true;
        }
        path_.resize(component_start_);
        if (dots_ == 2) {
            if (starts_.empty()) raise_error(error::bad_file_name);  // above the root
            path_.resize(starts_.back());
            starts_.pop_back();
            if (path_.size() < directory_end_) {
                directory_end_ = path_.size();
                ++climbs_into_directory_;
            }
        }
        return false;
    }

    void append(char c) {
        path_ += c;
        check_length();
    }

    // Counted as if the current directory were the root, so that a long current directory
    // does not make a short name fail.
    void check_length() const {
        std::size_t counted = path_.size() - (directory_end_ - root_end);
        if (counted > longest_path) raise_error(error::bad_file_name);
    }

    char drive_;
    Text path_;  // the name's part in the case given; finish() makes it upper case
    std::vector<std::size_t> starts_;  // where each directory component of path_ begins
    std::size_t directory_end_ = 0;    // where the name's own part of path_ begins
    int climbs_into_directory_ = 0;    // ".." that went above the start of the name
    bool relative_ = false;            // the path started in the current directory
    std::size_t component_start_ = 0;
    int base_length_ = 0;
    int extension_length_ = 0;
    bool in_extension_ = false;
    bool wild_ = false;
    int dots_ = 0;  // dots of a "." or ".." component so far
};

}  // namespace

bool is_device_name(const Text& name) {
    if (name.size() < 5 || name[4] != ':') return false;
    Text head;
    for (int i = 0; i < 4; ++i) head += upper(name[i]);
    return std::find(device_names.begin(), device_names.end(), head) != device_names.end();
}

NormalisedName normalise_file_name(const Text& name, const FileSystem& file_system) {
    std::size_t at = 0;
    char drive = file_system.current_drive();
    if (name.size() >= 2 && name[1] == ':') {
        drive = upper(name[0]);
        at = 2;
    }
    PathBuilder path(drive);
    if (at == name.size() || !is_separator(name[at])) {
        std::optional<Text> directory = file_system.current_directory(drive);
        if (!directory) raise_error(error::device_unavailable);
        path.start_in(*directory);
    } else {
        path.start_at_root(name[at]);
        ++at;
    }
    for (; at < name.size(); ++at) path.add(name[at]);
    return path.finish();
}

}  // namespace briskelm
