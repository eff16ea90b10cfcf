// File-name normalising over arbitrary names, under several current directories.
//
// Input: the name, every byte of it.
//
// Checked: a name is either refused with error 64 (or 68 where the current directory is needed
// and cannot be read) or gives a path that starts with its drive and, counted from the root, is
// at most 129 characters of upper-case 8.3 components with no refused character, no "." or ".."
// left, and no wildcard in its last component; that path normalises to itself; the system path
// uses only "/"; a name's fate does not depend on how long the current directory is; and a name
// from the root does not read the current directory at all.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/endings.h"
#include "files/file_name.h"
#include "fuzz/fuzz_input.h"

namespace briskelm {
namespace {

// Answers only the two questions that normalising asks; the files are never touched.
class DirectoryOnly : public FileSystem {
public:
    explicit DirectoryOnly(std::optional<Text> directory) : directory_(std::move(directory)) {}

    char current_drive() const override { return 'C'; }
    std::optional<Text> current_directory(char) const override { return directory_; }

    OpenResult open_existing(char, const Text&) override { return unused<OpenResult>(); }
    OpenResult create(char, const Text&) override { return unused<OpenResult>(); }
    WriteResult write(FileHandle, std::string_view) override { return unused<WriteResult>(); }
    FileStatus truncate(FileHandle) override { return unused<FileStatus>(); }
    FileStatus seek_to_end(FileHandle) override { return unused<FileStatus>(); }
    FileStatus close(FileHandle) override { return unused<FileStatus>(); }
    DeviceInfo device_info(FileHandle) override { return unused<DeviceInfo>(); }

private:
    template <typename T>
    static T unused() {
        fuzz::require(false, "normalising a name touches no file");
        return T{};
    }

    std::optional<Text> directory_;
};

// A name normalised, or the error that refused it.
struct Outcome {
    std::optional<NormalisedName> name;
    ErrorKey error = 0;
};

Outcome normalise(const Text& name, std::optional<Text> directory) {
    const DirectoryOnly file_system(std::move(directory));
    try {
        return {normalise_file_name(name, file_system), 0};
    } catch (const RunTimeError& e) {
        fuzz::require(e.key() == error::bad_file_name || e.key() == error::device_unavailable,
                      "a name is refused only as a bad file name or an unavailable device");
        return {std::nullopt, e.key()};
    }
}

bool same(const NormalisedName& a, const NormalisedName& b) {
    return a.drive == b.drive && a.full_path == b.full_path && a.system_path == b.system_path;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool refused_in_name(char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("\"+,:;<=>[]|").find(c) != std::string_view::npos;
}

// One component of a path: upper case, 8.3, no leading dot, no second dot.
void check_component(std::string_view component, bool last) {
    if (component.empty()) return;  // two separators in a row stay as they were typed
    fuzz::require(component.front() != '.', "no component starts with a dot");
    const std::size_t dot = component.find('.');
    const std::size_t base = dot == std::string_view::npos ? component.size() : dot;
    fuzz::require(base <= 8, "a base name has at most 8 characters");
    if (dot != std::string_view::npos) {
        const std::string_view extension = component.substr(dot + 1);
        fuzz::require(extension.find('.') == std::string_view::npos, "one dot per component");
        fuzz::require(extension.size() <= 3, "an extension has at most 3 characters");
    }
    for (const char c : component) {
        fuzz::require(!refused_in_name(c), "no refused character is left in the path");
        fuzz::require(c < 'a' || c > 'z', "letters are made upper case");
    }
    if (last) {
        fuzz::require(component.find_first_of("*?") == std::string_view::npos,
                      "the last component is no wildcard");
    }
}

// A path normalised from the root: every component is the name's own.
void check_from_root(const NormalisedName& n) {
    const std::string_view path(n.full_path);
    fuzz::require(path.size() >= 3 && path[0] == n.drive && path[1] == ':' && is_separator(path[2]),
                  "the path starts with its drive and the root");
    fuzz::require(path.size() <= 129, "the path holds at most 129 characters");
    fuzz::require(n.drive < 'a' || n.drive > 'z', "the drive letter is upper case");
    std::size_t start = 3;
    for (;;) {
        std::size_t end = start;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const bool last = end == path.size();
        check_component(path.substr(start, end - start), last);
        if (last) break;
        start = end + 1;
    }
    // The system path of the path given again is the absolute one; the name's was relative.
    const Outcome again = normalise(n.full_path, std::nullopt);
    fuzz::require(
        again.name && again.name->drive == n.drive && again.name->full_path == n.full_path,
        "a normalised path normalises to itself");
}

}  // namespace
}  // namespace briskelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace briskelm;
    const Text name(reinterpret_cast<const char*>(data), size);

    const Outcome at_root = normalise(name, Text("/"));
    const Outcome short_directory = normalise(name, Text("/d1/d2"));
    const Outcome long_directory = normalise(name, "/" + Text(150, 'x') + "/" + Text(150, 'y'));
    const Outcome no_directory = normalise(name, std::nullopt);

    for (const Outcome* o : {&at_root, &short_directory, &long_directory, &no_directory}) {
        if (!o->name) continue;
        fuzz::require(
            o->name->system_path.find('\\') == Text::npos && !o->name->system_path.empty(),
            "the system path is a non-empty path with / between its parts");
    }
    if (at_root.name) check_from_root(*at_root.name);
    if (at_root.error == error::device_unavailable) {
        fuzz::require(false, "a readable current directory is never unavailable");
    }
    fuzz::require(short_directory.error == long_directory.error,
                  "the current directory's length does not count against the name");
    if (short_directory.name) {
        fuzz::require(short_directory.name->system_path == long_directory.name->system_path,
                      "the system path is the name's own part, whatever the directory");
    }
    if (no_directory.error != error::device_unavailable) {
        // The name started at the root: the current directory was never asked for.
        fuzz::require(no_directory.error == at_root.error,
                      "a name from the root fares alike in every directory");
        if (no_directory.name) {
            fuzz::require(same(*no_directory.name, *at_root.name),
                          "a name from the root is normalised alike in every directory");
        }
    }
    return 0;
}
