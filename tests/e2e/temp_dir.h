// A fresh directory for each test to run the program in, and reading back what it left there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace briskelm::e2e {

// A new empty directory under the system's temporary directory, removed with all it holds
// when this is destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole content of a file, byte for byte; nullopt when it cannot be opened.
std::optional<std::string> read_file(const std::filesystem::path& path);
// Creates or replaces a file with exactly these bytes.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// A test with a directory of its own: dir.
class InTempDir : public ::testing::Test {
protected:
    TempDir dir;
};

}  // namespace briskelm::e2e
