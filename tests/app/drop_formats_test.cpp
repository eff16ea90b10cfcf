// The tables of the drop files: every line named and of a kind its own value fits, and the
// lookups by format name, line number and field name that the readers of a file use.
#include "app/drop_formats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/drop_file.h"

namespace briskelm {
namespace {

// Names are collected afresh for each format, so two formats may share a field name, but one
// format may not use it twice. The lookup by field name gives a single line number, which needs
// that uniqueness.
TEST(DropFormatsTest, EveryLineIsNamedOnceAndTheFixedValuesFitTheirKinds) {
    for (const DropFormat& format : drop_formats()) {
        SCOPED_TRACE(std::string(format.name));
        // The count of written lines may stop short of the table but not pass its end.
        EXPECT_LE(format.lines_written, static_cast<int>(format.lines.size()));
        std::set<std::string_view> names;
        for (const DropLine& line : format.lines) {
            SCOPED_TRACE(std::string(line.field));
            EXPECT_FALSE(line.field.empty());
            EXPECT_TRUE(names.insert(line.field).second) << "named twice";
            // Only a literal has its text in the table. The other values depend on the run, so
            // they are checked on finished files in the next test.
            if (line.value == LineValue::literal) {
                EXPECT_TRUE(field_holds(line.kind, line.text));
            }
        }
    }
}

// The caller's values of a run, at both ends of the options' ranges, fit the kinds too.
TEST(DropFormatsTest, TheWrittenFilesFitTheirKinds) {
    MainTexts texts{"john smith", {}, "06/15/24"};
    const RunOptions lowest{
        .door32 = true, .minutes_left = 0, .security_level = 0, .node = 1, .ansi = false};
    const RunOptions highest{
        .door32 = true, .minutes_left = 1440, .security_level = 65535, .node = 255, .ansi = true};
    const RunOptions plain{.door32 = true, .minutes_left = {}};
    for (const RunOptions& options : {plain, lowest, highest}) {
        for (const DropFile& file : drop_files_for(texts, options)) {
            SCOPED_TRACE(file.file_name);
            // A written line and its table entry are paired by index, so a file has to keep the
            // table's order from the first line on and be no longer than the table.
            for (std::size_t i = 0; i < file.lines.size(); ++i) {
                const DropLine& line = file.format->lines[i];
                SCOPED_TRACE(std::string(line.field));
                EXPECT_TRUE(field_holds(line.kind, file.lines[i].text)) << file.lines[i].text;
            }
        }
    }
}

TEST(DropFormatsTest, LookUpByNameNumberAndField) {
    const DropFormat* door_sys = find_drop_format("door.sys");
    ASSERT_NE(door_sys, nullptr);
    EXPECT_EQ(door_sys->file_name.pattern, "DOOR.SYS");
    // Comparing addresses shows that both lookups lead to the same table entry and not to equal
    // copies.
    EXPECT_EQ(&drop_format(DropFormatId::door_sys), door_sys);
    EXPECT_EQ(find_drop_format("DOOR32.SYS"), &drop_format(DropFormatId::door32_sys));
    // A beginning of a name is not enough, while letter case is ignored: door.sys above finds the
    // format whose pattern is DOOR.SYS.
    EXPECT_EQ(find_drop_format("DOOR.SY"), nullptr);

    EXPECT_EQ(find_drop_line(*door_sys, 1)->field, "communications port");
    EXPECT_EQ(find_drop_line(*door_sys, 19)->field, "minutes left");
    EXPECT_EQ(find_drop_line(*door_sys, 52)->field, "messages left");
    // Lines count from 1 and this table has 52, so 0 and 53 are the nearest numbers outside it,
    // and both give null.
    EXPECT_EQ(find_drop_line(*door_sys, 0), nullptr);
    EXPECT_EQ(find_drop_line(*door_sys, 53), nullptr);
    EXPECT_EQ(drop_line_number(*door_sys, "seconds left"), 18);
    EXPECT_EQ(drop_line_number(drop_format(DropFormatId::door32_sys), "minutes left"), 9);
    // Because lines start at 1, the result 0 is free to mean that no line has the field.
    EXPECT_EQ(drop_line_number(*door_sys, "no such field"), 0);
}

TEST(DropFormatsTest, KindsOfField) {
    struct Case {
        FieldKind kind;
        const char* text;
        bool holds;
    };
    // Both bounds belong to the range: -5 and 300 hold, -6 and 301 do not.
    const FieldKind range{FieldForm::number, -5, 300, {}, {}};
    // Each # takes exactly one digit and the whole text must match, so 6/15/24 is a digit short
    // and 06/15/2024 has two left over.
    const FieldKind date{FieldForm::pattern, 0, 0, "##/##/##", {}};
    // The * needs at least one character: COM0: and COM10: fit, COM: does not.
    const FieldKind port{FieldForm::pattern, 0, 0, "COM*:", {}};
    const FieldKind yes_no{FieldForm::word, 0, 0, {}, "Y|N"};
    // A number must be bare digits with at most a minus sign: a trailing blank, a plus sign and an
    // empty text all fail. The 20-digit case is larger than 64 bits can hold and must be refused,
    // not wrapped into the range. The last case shows that a default kind takes free text.
    const Case cases[] = {
        {range, "0", true},
        {range, "300", true},
        {range, "301", false},
        {range, "-5", true},
        {range, "-6", false},
        {range, "", false},
        {range, "1 ", false},
        {range, "+1", false},
        {range, "99999999999999999999", false},
        {date, "06/15/24", true},
        {date, "6/15/24", false},
        {date, "06-15-24", false},
        {date, "06/15/2024", false},
        {port, "COM0:", true},
        {port, "COM10:", true},
        {port, "COM0", false},
        {port, "COM:", false},
        {yes_no, "Y", true},
        {yes_no, "N", true},
        {yes_no, "y", false},
        {yes_no, "", false},
        {{}, "anything at all", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(field_holds(c.kind, c.text), c.holds);
    }
}

}  // namespace
}  // namespace briskelm
