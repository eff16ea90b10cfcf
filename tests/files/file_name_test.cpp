// Device names and the normalised full path of a file name.
#include "files/file_name.h"

#include <gtest/gtest.h>

#include "core/endings.h"
#include "support/fake_file_system.h"

namespace briskelm {
namespace {

using test::FakeFileSystem;

// The error that normalising raises, or 0.
ErrorKey error_of_normalising(const Text& name, const FakeFileSystem& fs) {
    try {
        normalise_file_name(name, fs);
    } catch (const RunTimeError& e) {
        return e.key();
    }
    return 0;
}

// The match looks at the start of the name, in either case, and ignores what follows the colon:
// "Com2:x" is a device, while "LPT1" is not, for want of the colon.
TEST(DeviceNameTest, KnowsTheNineNamesWithTheirColon) {
    struct Case {
        const char* name;
        bool device;
    };
    const Case cases[] = {
        {"KYBD:", true},  {"SCRN:", true},     {"CONS:", true}, {"COM1:", true},  {"COM2:", true},
        {"LPT1:", true},  {"LPT2:", true},     {"LPT3:", true}, {"PIPE:", true},  {"lpt1:", true},
        {"Com2:x", true}, {"lpt1:file", true}, {"LPT1", false}, {"COM3:", false}, {"XYZW:", false},
        {"PRN:", false},  {"LPT1.SYS", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_device_name(c.name), c.device) << c.name;
    }
}

// The full path has the letters a to z in capitals and keeps the separators as typed, while the
// system path keeps the case and has "/" throughout: "sub/door.sys" gives "C:\WORK\SUB/DOOR.SYS"
// and "sub/door.sys". A row that names no error expects success.
struct NameCase {
    const char* name;
    // A part longer than eight characters without a dot gets one after the eighth, and an
    // extension is cut to three: "ABCDEFGHIJKLMNOP" ends as ABCDEFGH.IJK. "ABCDEFGHI.TXT" is
    // refused because its own dot would then be the second.
    const char* full_path;    // empty when an error is expected
    // Relative to the current directory unless the name starts at the root, with the drive letter
    // left off: "C:" gives "." and "b:\door.sys" gives "/door.sys".
    const char* system_path;  // what the file system is handed
    ErrorKey error = 0;
};

// Current drive C, current directory \WORK.
const NameCase name_cases[] = {
    {"DOOR.SYS", "C:\\WORK\\DOOR.SYS", "DOOR.SYS"},
    {"door.sys", "C:\\WORK\\DOOR.SYS", "door.sys"},  // the system gets the case given
    {"Door32.Sys", "C:\\WORK\\DOOR32.SYS", "Door32.Sys"},
    {"a:/x/../door.sys", "A:/DOOR.SYS", "/door.sys"},
    {"ABCDEFGHIJ", "C:\\WORK\\ABCDEFGH.IJ", "ABCDEFGH.IJ"},
    {"README.TEXT", "C:\\WORK\\README.TEX", "README.TEX"},
    {"a.textfile", "C:\\WORK\\A.TEX", "a.tex"},
    {"ABCDEFGHIJKLMNOP", "C:\\WORK\\ABCDEFGH.IJK", "ABCDEFGH.IJK"},
    {"c:door.sys", "C:\\WORK\\DOOR.SYS", "door.sys"},
    {"C:", "C:\\WORK\\", "."},
    {"\\DOOR.SYS", "C:\\DOOR.SYS", "/DOOR.SYS"},
    {"/door.sys", "C:/DOOR.SYS", "/door.sys"},
    {"sub\\door.sys", "C:\\WORK\\SUB\\DOOR.SYS", "sub/door.sys"},
    {"sub/door.sys", "C:\\WORK\\SUB/DOOR.SYS", "sub/door.sys"},
    {"longdirectory\\x", "C:\\WORK\\LONGDIRE.CTO\\X", "longdire.cto/x"},
    {".\\DOOR.SYS", "C:\\WORK\\DOOR.SYS", "DOOR.SYS"},
    {"..\\DOOR.SYS", "C:\\DOOR.SYS", "../DOOR.SYS"},
    {"sub\\..\\door.sys", "C:\\WORK\\DOOR.SYS", "door.sys"},
    {"sub\\.", "C:\\WORK\\SUB\\", "sub/"},
    {"sub\\..", "C:\\WORK\\", "."},
    {"a\\\\..\\b", "C:\\WORK\\B", "b"},
    {"\\x\\..\\..\\y", "", "", error::bad_file_name},
    {"..\\..\\DOOR.SYS", "", "", error::bad_file_name},
    {"dir*\\door.sys", "C:\\WORK\\DIR*\\DOOR.SYS", "dir*/door.sys"},
    {"\x84x\x99.sys", "C:\\WORK\\\x84X\x99.SYS", "\x84x\x99.sys"},
    {"DOOR?.SYS", "", "", error::bad_file_name},
    {"*.*", "", "", error::bad_file_name},
    {"DOOR.SY*", "", "", error::bad_file_name},
    {"DOOR.SYS*", "", "", error::bad_file_name},  // a wildcard among the dropped characters
    {"XYZW:", "", "", error::bad_file_name},
    {"A.B.C", "", "", error::bad_file_name},
    {"ABCDEFGHI.TXT", "", "", error::bad_file_name},
    {"README.TEXT.X", "", "", error::bad_file_name},
    {".SYS", "", "", error::bad_file_name},
    {"...", "", "", error::bad_file_name},
    {"..X\\Y", "", "", error::bad_file_name},
    {"b:door.sys", "", "", error::device_unavailable},
    {"b:\\door.sys", "B:\\DOOR.SYS", "/door.sys"},
};

TEST(NormaliseFileNameTest, BuildsTheFullPathOrRefusesTheName) {
    FakeFileSystem fs;
    for (const NameCase& c : name_cases) {
        SCOPED_TRACE(c.name);
        if (c.error != 0) {
            EXPECT_EQ(error_of_normalising(c.name, fs), c.error);
            continue;
        }
        const NormalisedName n = normalise_file_name(c.name, fs);
        EXPECT_EQ(n.full_path, c.full_path);
        EXPECT_EQ(n.system_path, c.system_path);
        // The drive is a capital even where the name has a small letter: "a:/x/../door.sys" must
        // give A.
        EXPECT_EQ(n.drive, c.full_path[0]);
    }
}

TEST(NormaliseFileNameTest, RefusesEveryControlByteAndTheElevenCharacters) {
    FakeFileSystem fs;
    Text refused = "\"+,;<=>[]|:";
    // The zero byte is among them, so the name below is put together as a Text, which keeps it,
    // rather than as a C string, which would end there.
    for (int b = 0; b < 0x20; ++b) refused += static_cast<char>(b);
    for (char c : refused) {
        // One dot and a short base name leave the added character as the sole reason for a
        // refusal. A colon lands in third place here, so it does not follow a drive letter.
        const Text name = Text("AB") + c + "D.SYS";
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
        EXPECT_EQ(error_of_normalising(name, fs), error::bad_file_name);
    }
    // Bytes that DOS names may hold are kept.
    EXPECT_EQ(error_of_normalising("A'B~C#!@.$%&", fs), 0);
    EXPECT_EQ(error_of_normalising("\x7f\xff", fs), 0);
}

// The current directory does not count towards the limit: "C:\WORK\" and the 126 characters of
// name make 134, and that row still passes.
TEST(NormaliseFileNameTest, CountsTheNameAgainst129CharactersAsIfInTheRoot) {
    // "C:\" and 14 directories of 8 letters each with a separator: exactly 129.
    Text name;
    for (int i = 0; i < 14; ++i) name += "ABCDEFGH\\";
    struct Case {
        const char* label;
        std::optional<Text> directory;
        Text name;
        ErrorKey error;
    };
    // More than 300 characters on its own, with a blank, several dots and bytes above 0x7f, none
    // of which may change the outcome.
    const Text long_directory = "/home/" + Text(300, 'x') + "/Some Dir.with.dots/\xe9t\xe9";
    const Case cases[] = {
        {"129 characters", Text("\\WORK"), name, 0},
        {"130 characters", Text("\\WORK"), name + "X", error::bad_file_name},
        {"129 from the root", Text("\\WORK"), "\\" + name, 0},
        {"130 from the root", Text("\\WORK"), "\\" + name + "X", error::bad_file_name},
        {"129 under a long directory", long_directory, name, 0},
        {"130 under a long directory", long_directory, name + "X", error::bad_file_name},
        // Passing 129 on the way fails even if ".." shortens the path again.
        {"130 on the way", Text("\\WORK"), name + "X\\..", error::bad_file_name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeFileSystem fs;
        fs.directory = c.directory;
        EXPECT_EQ(error_of_normalising(c.name, fs), c.error);
    }
}

TEST(NormaliseFileNameTest, TakesTheCurrentDirectoryAsTheSystemGivesIt) {
    FakeFileSystem fs;
    // The current directory keeps its case, blanks and long components; the rules for DOS names
    // apply to the typed part alone, so DOOR.SYS is in capitals behind it.
    fs.directory = "/home/Jo Smith/My Doors.d/\x82t\x82";
    NormalisedName n = normalise_file_name("door.sys", fs);
    EXPECT_EQ(n.full_path, "C:/home/Jo Smith/My Doors.d/\x82t\x82/DOOR.SYS");
    EXPECT_EQ(n.system_path, "door.sys");

    // ".." climbs over components of the current directory, which are split at its own
    // separator only: a backslash is part of a POSIX directory's name.
    fs.directory = "/a\\b/c";
    n = normalise_file_name("..\\x", fs);
    EXPECT_EQ(n.full_path, "C:/a\\b/X");
    EXPECT_EQ(n.system_path, "../x");
    // "/a\b/c" has two components, so the third ".." has nothing left to climb. Splitting at the
    // backslash as well would make three and let the name through.
    EXPECT_EQ(error_of_normalising("..\\..\\..\\x", fs), error::bad_file_name);

    // The root already ends in a separator, so no second one is added before the name, and a
    // single ".." is one too many.
    fs.directory = "/";
    n = normalise_file_name("door.sys", fs);
    EXPECT_EQ(n.full_path, "C:/DOOR.SYS");
    EXPECT_EQ(error_of_normalising("..\\door.sys", fs), error::bad_file_name);
}

// A relative name cannot be completed without a current directory; it gets the same error as
// "b:door.sys" in the table above, where the drive has none.
TEST(NormaliseFileNameTest, UnreadableCurrentDirectoryIsAnUnavailableDevice) {
    FakeFileSystem fs;
    fs.directory.reset();
    EXPECT_EQ(error_of_normalising("DOOR.SYS", fs), error::device_unavailable);
    // A name from the root does not need the current directory.
    EXPECT_EQ(error_of_normalising("\\DOOR.SYS", fs), 0);
}

}  // namespace
}  // namespace briskelm
