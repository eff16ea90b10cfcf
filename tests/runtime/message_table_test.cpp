// The message table: every text that the program can show, the reading of class 0 as 0x10,
// the fallback, and the byte layout that the lookup walks.
#include "runtime/message_table.h"

#include <gtest/gtest.h>

#include <string>

namespace briskelm {
namespace {

using namespace std::string_literals;

struct KeyCase {
    ErrorKey key;
    const char* text;
};

TEST(MessageText, EveryShownKeyHasItsText) {
    const KeyCase cases[] = {
        {0x0005, "Illegal function call"},
        {0x0006, "Overflow"},
        {0x0007, "Out of memory"},
        {0x000B, "Division by zero"},
        {0x000E, "Out of string space"},
        {0x0010, "String formula too complex"},
        {0x0018, "Device timeout"},
        {0x0019, "Device fault"},
        {0x001B, "Out of paper"},
        {0x0034, "Bad file name or number"},
        {0x0035, "File not found"},
        {0x0037, "File already open"},
        {0x0039, "Device I/O error"},
        {0x003D, "Disk full"},
        {0x003E, "Input past end of file"},
        {0x003F, "Bad record number"},
        {0x0040, "Bad file name"},
        {0x0043, "Too many files"},
        {0x0044, "Device unavailable"},
        {0x0046, "Permission denied"},
        {0x0047, "Disk not ready"},
        {0x0048, "Disk-media error"},
        {0x004B, "Path/File access error"},
        {0x004C, "Path not found"},
        {0x00FF, "Unprintable error"},
        {0x8000, "Redo from start"},
        {0x8007, "Hit any key to return to system"},
        {0x8008, " in "},
        {0x800B, "module "},
        {0x800C, " at address "},
        {0x800D, "*Break*"},
        {0x9000, "String space corrupt"},
        {0x9800, "Requires DOS 2.10 or later"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "key 0x" << c.key);
        EXPECT_EQ(message_text(c.key), c.text);
    }
}

TEST(MessageText, ClassZeroIsFiledUnderClass0x10) {
    for (ErrorKey number : {5, 61, 70, 255}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(message_text(number), message_text(static_cast<ErrorKey>(0x1000 | number)));
    }
}

TEST(MessageText, KeysWithoutAnEntryAreUnprintable) {
    const ErrorKey cases[] = {
        0x0001,  // an ordinary number the program never raises
        0x0000,  // no error at all has no text of its own
        0x0045,  // between two entries
        0x8001,  // a report piece this program never shows
        0x9005,  // a run-time failure without a text here
        0x9801,  // a start-up failure without a text here
        0x7F05,  // a class that does not exist, with a number that does
        0xFFFF,  // the end mark itself
    };
    for (ErrorKey key : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "key 0x" << key);
        EXPECT_EQ(message_text(key), "Unprintable error");
    }
}

TEST(MessageTableLayout, SignatureEntriesAndEndMark) {
    const std::string_view bytes = program_messages().bytes();
    EXPECT_TRUE(bytes.starts_with("<<FMSG>>"));
    EXPECT_TRUE(bytes.ends_with("\xFF\xFF"));
    // The first entry: number, class, zero-ended text.
    EXPECT_EQ(bytes.substr(8, 2 + 21 + 1), "\x05\x10Illegal function call\0"s);
    EXPECT_NE(bytes.find("\xFF\x10Unprintable error\0"s), std::string_view::npos);
}

TEST(MessageTableLookup, WalksTheBytesItIsGiven) {
    struct Case {
        const char* name;
        std::string bytes;
        ErrorKey key;
        const char* text;
    };
    const std::string fallback = "\xFF\x10??\0"s;
    const Case cases[] = {
        {"first entry that matches wins",
         "<<FMSG>>\x01\x10one\0\x01\x10two\0"s + fallback + "\xFF\xFF", 0x0001, "one"},
        {"number and class must both match", "<<FMSG>>\x01\x80piece\0"s + fallback + "\xFF\xFF",
         0x0001, "??"},
        {"an entry of number 255 is not the end", "<<FMSG>>"s + fallback + "\x02\x10two\0\xFF\xFF"s,
         0x0002, "two"},
        {"nothing after the end mark is read",
         "<<FMSG>>"s + fallback + "\xFF\xFF" + "\x03\x10three\0"s, 0x0003, "??"},
        {"a text may hold line ends",
         "<<FMSG>>\x04\x10"
         "a\r\nb\0"s +
             fallback + "\xFF\xFF",
         0x0004, "a\r\nb"},
        {"a truncated table ends the walk",
         "<<FMSG>>"s + fallback +
             "\x05\x10"
             "fi",
         0x0005, "??"},
        {"without the signature there are no entries", "<<XXXX>>\x06\x10six\0\xFF\xFF"s, 0x0006,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageTable(c.bytes).text(c.key), c.text);
    }
}

}  // namespace
}  // namespace briskelm
