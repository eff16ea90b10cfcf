/*
 * Checks how an input line is cut into fields at its commas. split_fields is told how many fields
 * to expect and gives no value when the line holds fewer or more; parse_text_field reads one field
 * from a given offset and reports where the next begins, so that calls can be chained.
 */
#include "console/field_parser.h"

#include <gtest/gtest.h>

namespace briskelm {
namespace {

struct OneFieldCase {
    const char* name;
    Text line;
    std::optional<Text> field;  // no value: the line is refused
};

// A blank line is one empty field, not a refusal. Quotes count only at the start of a field, and
// after the closing one nothing but blanks may follow.
TEST(SplitFields, OneTextFieldAsTheProgramAsksForIt) {
    const OneFieldCase cases[] = {
        {"empty line", "", Text("")},
        {"blanks only", "   \t ", Text("")},
        {"leading and trailing blanks", "  John Smith  ", Text("John Smith")},
        {"leading tab dropped, trailing tab kept", "\tBob\t", Text("Bob\t")},
        {"lower case kept", "john smith", Text("john smith")},
        {"comma makes a second field", "Smith, John", std::nullopt},
        {"a lone comma", ",", std::nullopt},
        {"quoted field keeps comma and blanks", "\"Smith, John\"", Text("Smith, John")},
        {"quoted field keeps inner blanks", "\" a  b \"", Text(" a  b ")},
        {"blanks after the closing quote", "\"Bob\"   ", Text("Bob")},
        {"unclosed quote runs to the end", "\"Smith, John", Text("Smith, John")},
        {"character after the closing quote", "\"Bob\"x", std::nullopt},
        {"comma after the closing quote", "\"Bob\",", std::nullopt},
        {"quote inside an unquoted field", "ab\"cd", Text("ab\"cd")},
        {"line feed skipped as a blank", "\nAl", Text("Al")},
        {"code page 437 bytes unchanged", "Ren\x82", Text("Ren\x82")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fields = split_fields(c.line, 1);
        // Refusal is tested apart from an empty text, which is a valid field.
        if (!c.field) {
            EXPECT_FALSE(fields.has_value());
            continue;
        }
        ASSERT_TRUE(fields.has_value());
        ASSERT_EQ(fields->size(), 1u);
        EXPECT_EQ((*fields)[0], *c.field);
    }
}

TEST(SplitFields, SeveralFieldsNeedCommasBetweenThem) {
    // The comma inside the quotes is text, and the blanks around the quoted field are dropped.
    EXPECT_EQ(split_fields("a, \"b,c\" ,d", 3), (std::vector<Text>{"a", "b,c", "d"}));
    EXPECT_FALSE(split_fields("a,b", 3).has_value());      // too few
    EXPECT_FALSE(split_fields("a,b,c,d", 3).has_value());  // too many
}

TEST(ParseTextField, ReportsTheTerminatorAndWhereTheNextFieldStarts) {
    const ParsedField f = parse_text_field("ab , cd", 0);
    EXPECT_EQ(f.text, "ab");
    EXPECT_EQ(f.terminator, Byte{','});
    // The comma is at offset 3, so 4 is the blank behind it; the next call skips that blank
    // itself.
    EXPECT_EQ(f.next, 4u);
    const ParsedField g = parse_text_field("ab , cd", f.next);
    EXPECT_EQ(g.text, "cd");
    // No terminator means that the field ended with the line.
    EXPECT_FALSE(g.terminator.has_value());
}

}  // namespace
}  // namespace briskelm
