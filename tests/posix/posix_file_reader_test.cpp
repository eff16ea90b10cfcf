// Reading the files that --check is given: a regular file whole, and every other kind refused
// in the program's own terms, without waiting on a pipe or reading a device for ever.
#include "posix/file_system/posix_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace briskelm {
namespace {

namespace fs = std::filesystem;

class PosixFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("briskelm-reader-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    void write(const char* name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fs::path dir_;
    PosixFileReader reader_;
};

TEST_F(PosixFileReaderTest, ARegularFileIsReadWholeUpToTheLimit) {
    const std::string bytes = std::string("COM0:\r\n\0\xff", 9) + std::string(10000, 'x');
    write("DOOR.SYS", bytes);
    const ReadFileResult read = reader_.read_whole_file(path("DOOR.SYS"), bytes.size());
    EXPECT_EQ(read.status, ReadStatus::ok);
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(reader_.read_whole_file(path("DOOR.SYS"), bytes.size() - 1).status,
              ReadStatus::too_large);
    write("empty", "");
    EXPECT_EQ(reader_.read_whole_file(path("empty"), 10).status, ReadStatus::ok);
}

TEST_F(PosixFileReaderTest, EveryOtherKindIsRefused) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);  // no writer: an open would wait
    fs::create_directory(dir_ / "folder");
    write("file", "x");
    EXPECT_EQ(reader_.read_whole_file(path("missing"), 10).status, ReadStatus::not_found);
    EXPECT_EQ(reader_.read_whole_file(path("file") + "/under", 10).status, ReadStatus::not_found);
    EXPECT_EQ(reader_.read_whole_file(path("folder"), 10).status, ReadStatus::is_directory);
    EXPECT_EQ(reader_.read_whole_file(path("fifo"), 10).status, ReadStatus::not_regular);
    EXPECT_EQ(reader_.read_whole_file("/dev/zero", 10).status, ReadStatus::not_regular);
}

}  // namespace
}  // namespace briskelm
