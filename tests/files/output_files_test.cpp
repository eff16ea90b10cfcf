// Numbered output files over the in-memory file system: the bytes, the buffer, the deferred
// cut, the open-file table and every failure the file system can report.
#include "files/output_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/endings.h"
#include "support/fake_file_system.h"

namespace briskelm {
namespace {

using test::FakeFileSystem;
using Op = FakeFileSystem::Op;
using Calls = std::vector<std::string>;

// The error that the action raises, or 0.
ErrorKey error_of(const std::function<void()>& action) {
    // Only RunTimeError is turned into a key. Another kind of exception leaves this helper and
    // fails the test, so it cannot pass for an expected error.
    try {
        action();
    } catch (const RunTimeError& e) {
        return e.key();
    }
    // The tables below use 0 as the expected value where the action has to succeed.
    return 0;
}

// The fixture gives a test one fake disk with one table on it. Tests that loop over cases build
// their own pair inside the loop, so that the call log, the planned failures and the open numbers
// of one case cannot reach the next.
class OutputFilesTest : public ::testing::Test {
protected:
    // Writes lines of the given lengths on number 1, each of one repeated letter.
    void write_lines(const std::vector<std::size_t>& lengths) {
        // Each line takes n + 2 bytes in the file, because write_line adds CR and LF.
        for (std::size_t n : lengths) files.write_line(1, Text(n, 'x'));
    }
    // A record length of -1 stands for none given: it is accepted and leaves the buffer at 512
    // bytes, while -2 is refused as a bad length.
    ErrorKey open_error(const Text& name, int number = 1, int record_length = -1) {
        return error_of([&] { files.open_for_output(name, number, record_length); });
    }

    // The disk has to be declared before the table that is built on it. Members are destroyed in
    // reverse order, so the table can still release its handles on a living disk.
    FakeFileSystem fs;
    OutputFiles files{fs};
};

TEST_F(OutputFilesTest, WritesEachTextAndItsLineEndUnchanged) {
    files.open_for_output("DOOR.SYS", 1);
    files.write_line(1, "");
    files.write_line(1, "COM0:");
    // The literal is split after \x1a because a hex escape takes in every hex digit that follows,
    // and the b would become part of it. The length 9 is given along with it, as for the text with
    // the zero byte below, which would otherwise end at that byte.
    files.write_line(1, Text("a\x1a"
                             "b\rc\nd\x80\xff",
                             9));
    files.write_line(1, Text("\0z", 2));
    files.close_file({1});
    // The 24 bytes are 2 for the empty line, 7 for COM0: with its end, 9 + 2 for the mixed bytes
    // and 2 + 2 for the last line. The 1Ah byte stays in a disk file; a device drops it.
    EXPECT_EQ(fs.content("DOOR.SYS"), Text("\r\nCOM0:\r\na\x1a"
                                           "b\rc\nd\x80\xff\r\n\0z\r\n",
                                           24));
    EXPECT_FALSE(files.is_open(1));
    EXPECT_EQ(fs.open_handles(), 0u);
}

// A text without a line end: LF-only files and a last line with no end are made of these.
TEST_F(OutputFilesTest, WriteTextAddsNoLineEnd) {
    files.open_for_output("door.sys", 1);
    files.write_text(1, "COM0\n");
    files.write_text(1, "");
    files.write_line(1, "0");
    // The buffer already holds 8 bytes, 5 from the first text and 3 from the line "0". So 504 of
    // these letters fill it to 512, and the other 96 wait for the close.
    files.write_text(1, Text(600, 'x'));  // through a full buffer
    files.close_file({1});
    EXPECT_EQ(fs.content("door.sys"), "COM0\n0\r\n" + Text(600, 'x'));
    // Number 1 has just been closed and 0 is outside the range, yet both give the same error, as
    // they do for write_line.
    EXPECT_EQ(error_of([&] { files.write_text(1, "x"); }), error::bad_file_name_or_number);
    EXPECT_EQ(error_of([&] { files.write_text(0, "x"); }), error::bad_file_name_or_number);
}

TEST_F(OutputFilesTest, NeverBreaksALongLine) {
    files.open_for_output("DOOR.SYS", 1);
    // With its line end this is 1002 bytes, so the line crosses the 512-byte buffer once and must
    // come out with nothing put in between.
    files.write_line(1, Text(1000, 'L'));
    files.close_file({1});
    EXPECT_EQ(fs.content("DOOR.SYS"), Text(1000, 'L') + "\r\n");
}

TEST_F(OutputFilesTest, CreatesAMissingFileByCreateCloseAndOpenAgain) {
    files.open_for_output("DOOR.SYS", 1);
    // The first open_existing finds nothing, which is no error but the reason to create. The
    // handle from create is closed at once and the file opened by name again; device_info then
    // comes last on both paths, new file or existing one.
    EXPECT_EQ(fs.calls, (Calls{"open_existing DOOR.SYS", "create DOOR.SYS", "close",
                               "open_existing DOOR.SYS", "device_info"}));
    // Present, and empty, from the open on.
    EXPECT_EQ(fs.content("DOOR.SYS"), "");
}

TEST_F(OutputFilesTest, AnExistingFileKeepsItsContentUntilTheFirstWriteOut) {
    fs.add_file("DOOR.SYS", Text(2000, 'o'));
    files.open_for_output("DOOR.SYS", 1);
    write_lines({40, 40});
    EXPECT_EQ(fs.content("DOOR.SYS"), Text(2000, 'o'));
    // Opening must not cut the file, and 84 buffered bytes are too few to force a write-out, so
    // the old 2000 bytes are still there.
    EXPECT_TRUE(fs.data_calls().empty());

    files.close_file({1});
    EXPECT_EQ(fs.content("DOOR.SYS"), Text(40, 'x') + "\r\n" + Text(40, 'x') + "\r\n");
    // The cut comes right before the first write, here as late as the close: 2 * (40 + 2) = 84
    // bytes in one piece. The seek to the end follows the last write and precedes the close of the
    // handle.
    EXPECT_EQ(fs.calls, (Calls{"open_existing DOOR.SYS", "device_info", "truncate", "write 84",
                               "seek_to_end", "close"}));
}

TEST_F(OutputFilesTest, OpenAndCloseWithNothingWrittenLeavesAnEmptyFile) {
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "existing file" : "new file");
        FakeFileSystem disk;
        if (existed) disk.add_file("DOOR.SYS", "old content");
        OutputFiles table(disk);
        table.open_for_output("DOOR.SYS", 1);
        table.close_file({1});
        EXPECT_EQ(disk.content("DOOR.SYS"), "");
        // The deferred cut is made at the close even when no byte is waiting. Without it an
        // existing file would keep its old content after being opened for output.
        EXPECT_EQ(disk.data_calls(), Calls{"truncate"});
    }
}

// A full buffer is written only when one more byte needs room, not at the moment it fills. Hence
// 510 + 2 = 512 bytes stay in memory until the close, while 1023 + 2 = 1025 bytes cause two writes
// of 512 and leave one byte over. A record length replaces the 512: with 100, a line of 248 + 2
// bytes gives 100, 100 and 50.
TEST_F(OutputFilesTest, WritesOutInPiecesOfTheBufferSize) {
    struct Case {
        const char* name;
        int record_length;
        std::vector<std::size_t> lines;  // lengths without the line end
        Calls before_close;
        Calls at_close;
    };
    const Case cases[] = {
        {"a drop file", -1, {30, 20, 180}, {}, {"truncate", "write 236"}},
        {"exactly 512", -1, {510}, {}, {"truncate", "write 512"}},
        {"600 bytes", -1, {598}, {"truncate", "write 512"}, {"write 88"}},
        {"1024 bytes", -1, {510, 510}, {"truncate", "write 512"}, {"write 512"}},
        {"1025 bytes", -1, {1023}, {"truncate", "write 512", "write 512"}, {"write 1"}},
        {"record length 100", 100, {248}, {"truncate", "write 100", "write 100"}, {"write 50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        OutputFiles table(disk);
        table.open_for_output("DOOR.SYS", 1, c.record_length);
        std::size_t total = 0;
        for (std::size_t n : c.lines) {
            table.write_line(1, Text(n, 'x'));
            total += n + 2;
        }
        EXPECT_EQ(disk.data_calls(), c.before_close);
        // This has to be read before the close, which writes the last piece.
        std::size_t on_disk_before = disk.content("DOOR.SYS").size();
        table.close_file({1});
        Calls all = c.before_close;
        all.insert(all.end(), c.at_close.begin(), c.at_close.end());
        EXPECT_EQ(disk.data_calls(), all);
        EXPECT_EQ(disk.content("DOOR.SYS").size(), total);
        // Every case ends with a write, so cutting the six characters of "write " leaves the size
        // of the last piece. What was on the disk before the close is the total less that piece,
        // for example 600 - 88 = 512.
        EXPECT_EQ(on_disk_before, total - std::stoul(all.back().substr(6)));
    }
}

TEST_F(OutputFilesTest, RefusesBadArgumentsInTheOrderOfItsChecks) {
    struct Case {
        const char* label;
        Text name;
        int number;
        int record_length;
        ErrorKey error;
    };
    // Rows with two faults pin the order of the checks: an empty or malformed name is reported
    // before number 0, and a bad number or record length before a device name. Changing the order
    // changes which error the caller sees, even though the open is refused either way.
    const Case cases[] = {
        {"empty name", "", 1, -1, error::bad_file_name_or_number},
        {"empty name before the number", "", 0, -1, error::bad_file_name_or_number},
        {"number 0", "DOOR.SYS", 0, -1, error::bad_file_name_or_number},
        {"number 256", "DOOR.SYS", 256, -1, error::bad_file_name_or_number},
        {"number -1", "DOOR.SYS", -1, -1, error::bad_file_name_or_number},
        {"bad name before the number", "XYZW:", 0, -1, error::bad_file_name},
        {"wildcard", "DOOR?.SYS", 1, -1, error::bad_file_name},
        {"second dot", "A.B.C", 1, -1, error::bad_file_name},
        {"dot after the inserted one", "ABCDEFGHI.TXT", 1, -1, error::bad_file_name},
        {"record length 0", "DOOR.SYS", 1, 0, error::illegal_function_call},
        {"record length -2", "DOOR.SYS", 1, -2, error::illegal_function_call},
        {"record length 32768", "DOOR.SYS", 1, 32768, error::illegal_function_call},
        {"device name", "LPT1:", 1, -1, error::device_unavailable},
        {"device name with more", "lpt1:file", 1, -1, error::device_unavailable},
        {"number before the device name", "LPT1:", 0, -1, error::bad_file_name_or_number},
        {"record length before the device", "COM1:", 1, 0, error::illegal_function_call},
        {"drive without a directory", "B:DOOR.SYS", 1, -1, error::device_unavailable},
        {"drive that cannot be opened on", "B:\\DOOR.SYS", 1, -1, error::device_unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(open_error(c.name, c.number, c.record_length), c.error);
        // is_open is also asked about 0, -1 and 256 here, so it must answer false for numbers
        // outside the table.
        EXPECT_FALSE(files.is_open(c.number));
        EXPECT_EQ(fs.open_handles(), 0u);
    }
    // All cases share one disk, and DOOR.SYS is named in many of them. That it does not exist at
    // the end shows that the arguments are checked before anything is created.
    EXPECT_FALSE(fs.exists("DOOR.SYS"));
}

TEST_F(OutputFilesTest, RefusesANumberOrAFullPathAlreadyOpen) {
    files.open_for_output("DOOR.SYS", 1);
    // A number in use is refused even for a different file name.
    EXPECT_EQ(open_error("OTHER.TXT", 1), error::file_already_open);
    // Names are compared as full paths, without regard to case and with the current directory
    // C:\WORK filled in. The dot and the sub\.. steps are folded away first; the test adds no
    // directory called sub.
    EXPECT_EQ(open_error("door.sys", 2), error::file_already_open);
    EXPECT_EQ(open_error(".\\DOOR.SYS", 2), error::file_already_open);
    EXPECT_EQ(open_error("C:\\WORK\\DOOR.SYS", 2), error::file_already_open);
    EXPECT_EQ(open_error("sub\\..\\door.sys", 3), error::file_already_open);
    // The refused opens must not leave handles of their own behind; the one counted belongs to
    // number 1.
    EXPECT_EQ(fs.open_handles(), 1u);

    // The number and the name are free again once the file is closed.
    files.close_file({1});
    EXPECT_EQ(open_error("door.sys", 1), 0);
    EXPECT_EQ(open_error("DOOR.SYS", 2), error::file_already_open);
}

TEST_F(OutputFilesTest, DevicesTakeNoPartInTheFullPathTest) {
    fs.add_device("NUL");
    files.open_for_output("NUL", 1);
    // Two numbers may share one device, where a disk file would give file_already_open. The number
    // itself stays exclusive, as the next check shows.
    EXPECT_EQ(open_error("NUL", 2), 0);
    EXPECT_EQ(open_error("NUL", 1), error::file_already_open);
}

TEST_F(OutputFilesTest, MapsEachFailureOfOpeningToItsError) {
    struct Case {
        const char* label;
        bool existing;  // DOOR.SYS is there before
        Op op;
        // Tells which call of the operation fails. With a missing file the first open_existing
        // only finds that out, so failing the open after create takes the value 2.
        int nth;
        FileStatus status;
        ErrorKey error;
    };
    // A not_found is an error only from create or from the second open; from the first it leads to
    // create. Access refused maps to path_file_access_error, but a sharing conflict and a
    // read-only file system both map to permission_denied.
    const Case cases[] = {
        {"missing directory", true, Op::open_existing, 1, FileStatus::path_not_found,
         error::path_not_found},
        {"access refused", true, Op::open_existing, 1, FileStatus::access_denied,
         error::path_file_access_error},
        {"held by another program", true, Op::open_existing, 1, FileStatus::sharing_conflict,
         error::permission_denied},
        {"read-only file system", true, Op::open_existing, 1, FileStatus::write_protected,
         error::permission_denied},
        {"no handle left", true, Op::open_existing, 1, FileStatus::no_handle,
         error::too_many_files},
        {"device error", true, Op::open_existing, 1, FileStatus::device_error,
         error::device_io_error},
        {"no medium", true, Op::open_existing, 1, FileStatus::not_ready, error::disk_not_ready},
        {"unknown medium", true, Op::open_existing, 1, FileStatus::wrong_media,
         error::disk_media_error},
        {"no such unit", true, Op::open_existing, 1, FileStatus::unavailable,
         error::device_unavailable},
        {"create: access refused", false, Op::create, 1, FileStatus::access_denied,
         error::path_file_access_error},
        {"create: no room on the disk", false, Op::create, 1, FileStatus::no_room,
         error::disk_full},
        {"create: not found", false, Op::create, 1, FileStatus::not_found, error::file_not_found},
        {"create: missing directory", false, Op::create, 1, FileStatus::path_not_found,
         error::path_not_found},
        {"create: read-only file system", false, Op::create, 1, FileStatus::write_protected,
         error::permission_denied},
        {"create: no handle", false, Op::create, 1, FileStatus::no_handle, error::too_many_files},
        {"closing the new handle", false, Op::close, 1, FileStatus::access_denied,
         error::path_file_access_error},
        {"closing the new handle: device error", false, Op::close, 1, FileStatus::device_error,
         error::device_io_error},
        {"open again: gone", false, Op::open_existing, 2, FileStatus::not_found,
         error::file_not_found},
        {"open again: no handle", false, Op::open_existing, 2, FileStatus::no_handle,
         error::too_many_files},
        {"open again: access refused", false, Op::open_existing, 2, FileStatus::access_denied,
         error::path_file_access_error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeFileSystem disk;
        if (c.existing) disk.add_file("DOOR.SYS", "old");
        disk.fail(c.op, c.status, c.nth);
        OutputFiles table(disk);
        EXPECT_EQ(error_of([&] { table.open_for_output("DOOR.SYS", 1); }), c.error);
        EXPECT_FALSE(table.is_open(1));
        // Some of these failures come after create has already handed out a handle, and that one
        // must be released too.
        EXPECT_EQ(disk.open_handles(), 0u);
        if (c.existing) {
            // A failed open may not cost the old content, which holds because the cut waits for
            // the first write-out or the close.
            EXPECT_EQ(disk.content("DOOR.SYS"), "old");
        }
    }
}

TEST_F(OutputFilesTest, RefusedFilesAndDirectoriesKeepTheirContent) {
    fs.add_file("DOOR.SYS", "old drop file").read_only = true;
    fs.add_directory("DOOR.DIR");
    fs.add_directory("RO", true);
    EXPECT_EQ(open_error("DOOR.SYS"), error::path_file_access_error);
    EXPECT_EQ(fs.content("DOOR.SYS"), "old drop file");
    EXPECT_EQ(open_error("DOOR.DIR"), error::path_file_access_error);
    EXPECT_EQ(open_error("RO\\DOOR.SYS"), error::path_file_access_error);
    EXPECT_EQ(open_error("NODIR\\DOOR.SYS"), error::path_not_found);
    // The fake disk is asked with a forward slash, while the program's names use a backslash. The
    // refused open must not have created the file.
    EXPECT_FALSE(fs.exists("RO/DOOR.SYS"));
}

TEST_F(OutputFilesTest, AShortWriteIsADiskFullThatClosesTheFile) {
    struct Case {
        const char* label;
        std::size_t room;
        std::size_t line;  // one line of this length, then close
        bool fails_in_write_line;
    };
    // The room is how many bytes the disk still takes. A line of 598 + 2 bytes overfills the
    // buffer, so the write of 512 comes up short inside write_line; 30 + 2 bytes fit, and the
    // shortage shows only at the close.
    const Case cases[] = {
        {"first write-out while writing", 100, 598, true},
        {"nothing taken while writing", 0, 598, true},
        {"at close", 10, 30, false},
        {"nothing taken at close", 0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeFileSystem disk;
        disk.room = c.room;
        OutputFiles table(disk);
        table.open_for_output("DOOR.SYS", 1);
        const ErrorKey at_write = error_of([&] { table.write_line(1, Text(c.line, 'x')); });
        // When write_line has already failed, the file is closed and its number free, so this
        // close passes over it and yields 0.
        const ErrorKey at_close = error_of([&] { table.close_file({1}); });
        EXPECT_EQ(c.fails_in_write_line ? at_write : at_close, error::disk_full);
        EXPECT_EQ(c.fails_in_write_line ? at_close : at_write, 0);
        EXPECT_FALSE(table.is_open(1));
        EXPECT_EQ(disk.open_handles(), 0u);
        // The bytes that were taken before the disk filled up stay in the file.
        EXPECT_EQ(disk.content("DOOR.SYS"), Text(c.room, 'x'));
        EXPECT_EQ(error_of([&] { table.write_line(1, "more"); }), error::bad_file_name_or_number);
    }
}

// Unlike a short write, a write that reports an error while a line is being written leaves the
// number open, and later lines can still reach the file.
TEST_F(OutputFilesTest, AFailedWriteWhileWritingLosesThoseBytesAndKeepsTheFileOpen) {
    fs.fail(Op::write, FileStatus::device_error);
    files.open_for_output("DOOR.SYS", 1);
    // 510 + 2 bytes fill the buffer exactly without writing it. The b of the next line then forces
    // the write-out that fails.
    files.write_line(1, Text(510, 'a'));
    EXPECT_EQ(error_of([&] { files.write_line(1, "bc"); }), error::device_io_error);
    EXPECT_TRUE(files.is_open(1));
    files.write_line(1, "d");
    files.close_file({1});
    // The 512 bytes of the failed write-out are gone, and so is the rest of the line that
    // was being written when the error came.
    EXPECT_EQ(fs.content("DOOR.SYS"), "d\r\n");
}

TEST_F(OutputFilesTest, EachFailureOfClosingClosesTheFileFirst) {
    struct Case {
        const char* label;
        Op op;
        FileStatus status;
        ErrorKey error;
    };
    // The same status can mean different errors by step: device_error is device_io_error from the
    // cut, the write or the close, but bad_record_number from the seek.
    const Case cases[] = {
        {"cut refused", Op::truncate, FileStatus::access_denied, error::path_file_access_error},
        {"cut: device error", Op::truncate, FileStatus::device_error, error::device_io_error},
        {"write: device error", Op::write, FileStatus::device_error, error::device_io_error},
        {"write: read-only", Op::write, FileStatus::write_protected, error::permission_denied},
        {"write: no medium", Op::write, FileStatus::not_ready, error::disk_not_ready},
        {"write: no room", Op::write, FileStatus::no_room, error::disk_full},
        {"seek to the end", Op::seek_to_end, FileStatus::device_error, error::bad_record_number},
        {"close: device error", Op::close, FileStatus::device_error, error::device_io_error},
        {"close: no room", Op::close, FileStatus::no_room, error::disk_full},
        {"close: refused", Op::close, FileStatus::access_denied, error::path_file_access_error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeFileSystem disk;
        // With the file already there, opening makes no close call of its own, so the planned
        // Op::close failure falls on close_file.
        disk.add_file("DOOR.SYS");
        OutputFiles table(disk);
        table.open_for_output("DOOR.SYS", 1);
        table.write_line(1, "line");
        disk.fail(c.op, c.status);
        EXPECT_EQ(error_of([&] { table.close_file({1}); }), c.error);
        EXPECT_FALSE(table.is_open(1));
        EXPECT_EQ(disk.open_handles(), 0u);
        // The ending's own close of every file then has nothing left to fail on.
        EXPECT_EQ(error_of([&] { table.close_file({}); }), 0);
    }
}

TEST_F(OutputFilesTest, CloseFilePassesOverNumbersNotOpen) {
    files.open_for_output("DOOR.SYS", 1);
    // Closing is lenient where writing is strict: numbers that are free or out of range are
    // skipped without an error, and write_line refuses such numbers.
    for (int number : {2, 257, 0, -1, 255}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(error_of([&] { files.close_file({number}); }), 0);
        EXPECT_TRUE(files.is_open(1));
    }
    // File 1 was not touched either; a close of it would have shown up as a truncate.
    EXPECT_EQ(fs.data_calls(), Calls{});
}

TEST_F(OutputFilesTest, CloseFileWorksFromTheLastNumberListedToTheFirst) {
    files.open_for_output("ONE", 1);
    files.open_for_output("THREE", 3);
    fs.fail(Op::close, FileStatus::device_error);
    // Number 3 is closed first and raises the error, which ends the work on the list before number
    // 1 is reached. The failed file counts as closed, the other stays open for a later close.
    EXPECT_EQ(error_of([&] { files.close_file({1, 3}); }), error::device_io_error);
    EXPECT_FALSE(files.is_open(3));
    EXPECT_TRUE(files.is_open(1));
}

TEST_F(OutputFilesTest, AnEmptyListClosesEveryOpenFile) {
    files.open_for_output("ONE", 1);
    files.open_for_output("TWO", 2);
    // 255 is the highest number accepted, since 256 is refused, so this catches a loop that stops
    // one short of the end of the table.
    files.open_for_output("LAST", 255);
    files.write_line(2, "two");
    files.close_file({});
    for (int number : {1, 2, 255}) EXPECT_FALSE(files.is_open(number)) << number;
    EXPECT_EQ(fs.open_handles(), 0u);
    // Closing by the empty list writes out waiting bytes just as closing by number does.
    EXPECT_EQ(fs.content("TWO"), "two\r\n");
}

TEST_F(OutputFilesTest, WriteLineRefusesNumbersNotOpen) {
    files.open_for_output("DOOR.SYS", 1);
    for (int number : {0, 2, 256, -1}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(error_of([&] { files.write_line(number, "x"); }), error::bad_file_name_or_number);
    }
}

TEST_F(OutputFilesTest, ADeviceGetsEachByteByItselfAndEachLineAtOnce) {
    fs.add_device("PRN");
    files.open_for_output("PRN", 1);
    files.write_line(1,
                     "a\x1a"
                     "b");
    // Everything is there before the close; the end-of-file mark is dropped.
    EXPECT_EQ(fs.content("PRN"), "ab\r\n");
    // Nothing is buffered for a device: a, b, CR and LF go out as four writes of one byte, and the
    // dropped 1Ah causes no call.
    EXPECT_EQ(fs.data_calls(), (Calls{"write 1", "write 1", "write 1", "write 1"}));
    files.close_file({1});
    EXPECT_EQ(fs.calls.back(), "close");
    // For a disk file the call before the close would be seek_to_end.
    EXPECT_EQ(fs.calls.end()[-2], "write 1");  // no cut, no seek
}

TEST_F(OutputFilesTest, DeviceFailuresAreDeviceErrors) {
    struct Case {
        const char* label;
        bool console;
        std::optional<std::size_t> room;
        Op op;
        FileStatus status;
        ErrorKey at_write;
        bool stays_open;
    };
    // With one byte to a write, taking none is already a short write. It closes an ordinary device
    // with device_io_error, whereas a console may fall one byte short without an error. A write
    // that fails outright leaves the device open.
    const Case cases[] = {
        {"write fails",
         false,
         {},
         Op::write,
         FileStatus::access_denied,
         error::device_io_error,
         true},
        {"nothing taken", false, 0, Op::write, FileStatus::ok, error::device_io_error, false},
        {"a terminal may take one byte fewer", true, 0, Op::write, FileStatus::ok, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeFileSystem disk;
        disk.add_device("CON", c.console);
        disk.room = c.room;
        // A status of ok plans no failure, so in those rows the room alone decides the outcome.
        if (c.status != FileStatus::ok) disk.fail(c.op, c.status);
        OutputFiles table(disk);
        table.open_for_output("CON", 1);
        EXPECT_EQ(error_of([&] { table.write_line(1, "x"); }), c.at_write);
        EXPECT_EQ(table.is_open(1), c.stays_open);
    }

    fs.add_device("CON");
    files.open_for_output("CON", 1);
    fs.fail(Op::close, FileStatus::access_denied);
    // For a disk file access_denied at the close gives path_file_access_error; for a device it
    // becomes device_io_error. In both cases the number is freed before the error is raised.
    EXPECT_EQ(error_of([&] { files.close_file({1}); }), error::device_io_error);
    EXPECT_FALSE(files.is_open(1));
}

TEST_F(OutputFilesTest, TheTableReleasesItsHandlesWithoutWriting) {
    {
        // The inner block ends this table's life before the checks. Its destructor gives back the
        // handle but neither cuts nor writes, so buffered lines are lost unless close_file is
        // called first.
        OutputFiles table(fs);
        table.open_for_output("DOOR.SYS", 1);
        table.write_line(1, "unsaved");
    }
    EXPECT_EQ(fs.open_handles(), 0u);
    EXPECT_TRUE(fs.data_calls().empty());
}

}  // namespace
}  // namespace briskelm
