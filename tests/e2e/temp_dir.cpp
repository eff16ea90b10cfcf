/*
 * Gives each object a directory of its own and reads or writes whole files as raw bytes. A failed
 * creation or write throws, while a file that cannot be opened for reading yields nullopt.
 */
#include "e2e/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace briskelm::e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "briskelm-e2e-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern holds the
    // real name only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;  // a test that made its directory unremovable must not crash here
    std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, since it leaves the stream in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace briskelm::e2e
