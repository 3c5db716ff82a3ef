// The form-definition text format: every kind of value, the tree, and the errors with file:line.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/forms/FormParser.h"
#include "platform/rtl/Exceptions.h"

namespace lumo {

namespace {

TValue ParseValue(const std::string& text) {
    const TFormObject root =
        ParseFormDefinition("object A: TA\n  P = " + text + "\nend\n", "T.dfm");
    EXPECT_EQ(root.Properties.size(), 1u);
    return root.Properties.at(0).Value;
}

struct ValueCase {
    const char* Text;
    TValue Expected;
};

TValue Set(std::vector<std::string> items) {
    TValue v;
    v.kind = TValue::Kind::Set;
    v.Items = std::move(items);
    return v;
}

TValue Binary(std::string bytes) {
    TValue v;
    v.kind = TValue::Kind::Binary;
    v.Str = std::move(bytes);
    return v;
}

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.Text;
}

class ValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, ReadsTheValue) {
    const ValueCase& c = GetParam();
    const TValue v = ParseValue(c.Text);
    ASSERT_EQ(v.kind, c.Expected.kind) << c.Text;
    switch (v.kind) {
    case TValue::Kind::Integer:
        EXPECT_EQ(v.Int, c.Expected.Int) << c.Text;
        break;
    case TValue::Kind::Float:
        EXPECT_EQ(v.Float, c.Expected.Float) << c.Text;
        break;
    case TValue::Kind::Set:
        EXPECT_EQ(v.Items, c.Expected.Items) << c.Text;
        break;
    default:
        EXPECT_EQ(v.Str, c.Expected.Str) << c.Text;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ValueTest,
    ::testing::Values(
        ValueCase{"42", TValue::Integer(42)}, ValueCase{"-17", TValue::Integer(-17)},
        ValueCase{"+5", TValue::Integer(5)}, ValueCase{"$FF", TValue::Integer(255)},
        ValueCase{"$ff", TValue::Integer(255)}, ValueCase{"-$10", TValue::Integer(-16)},
        ValueCase{"$FFFFFFFF", TValue::Integer(4294967295)},
        ValueCase{"9223372036854775807", TValue::Integer(std::numeric_limits<int64_t>::max())},
        ValueCase{"-9223372036854775808", TValue::Integer(std::numeric_limits<int64_t>::min())},
        ValueCase{"-$8000000000000000", TValue::Integer(std::numeric_limits<int64_t>::min())},
        ValueCase{"$FFFFFFFFFFFFFFFF", TValue::Integer(-1)},
        ValueCase{"4.9e-324", TValue::Real(4.9e-324)}, ValueCase{"1e-400", TValue::Real(0.0)},
        ValueCase{"-100000.5e-400", TValue::Real(-0.0)}, ValueCase{"1.5", TValue::Real(1.5)},
        ValueCase{"2.0", TValue::Real(2.0)}, ValueCase{"-0.25", TValue::Real(-0.25)},
        ValueCase{"1e3", TValue::Real(1000.0)}, ValueCase{"2.5E-1", TValue::Real(0.25)},
        ValueCase{"True", TValue::Ident("True")}, ValueCase{"clBlack", TValue::Ident("clBlack")},
        ValueCase{"FormShow", TValue::Ident("FormShow")}, ValueCase{"''", TValue::String("")},
        ValueCase{"'it''s'", TValue::String("it's")},
        ValueCase{"'a'#13#10'b'", TValue::String("a\r\nb")},
        ValueCase{"'ab' +\n    'cd'", TValue::String("abcd")},
        ValueCase{"#65#$42 + 'C'", TValue::String("ABC")},
        ValueCase{"#130#160", TValue::String("\x82\xA0")},
        ValueCase{"#233 + #$20AC", TValue::String("\xE9\xE2\x82\xAC")},
        ValueCase{"#55295#57344", TValue::String("\xED\x9F\xBF\xEE\x80\x80")},
        ValueCase{"'  spaced  '", TValue::String("  spaced  ")}, ValueCase{"[]", Set({})},
        ValueCase{"[fsBold, fsItalic]", Set({"fsBold", "fsItalic"})},
        ValueCase{"[ 1 ,2 ]", Set({"1", "2"})},
        ValueCase{"{0A1b\n    FF}", Binary(std::string("\x0a\x1b\xff", 3))},
        ValueCase{"{\n  00 01\n  02\n}", Binary(std::string("\x00\x01\x02", 3))},
        ValueCase{"{}", Binary("")}));

TEST(FormParserTest, ReadsTheTreeInOrder) {
    const TFormObject root = ParseFormDefinition("inherited Form1: TForm1\r\n"
                                                 "  Left = 1\r\n"
                                                 "  Font.Name = 'Arial'\r\n"
                                                 "  object A: TWidget\r\n"
                                                 "    object B: TWidget\r\n"
                                                 "      Count = 2\r\n"
                                                 "    end\r\n"
                                                 "  end\r\n"
                                                 "  inherited C: TWidget end\r\n"
                                                 "  object TWidget end\r\n"
                                                 "END\r\n",
                                                 "F.dfm");
    EXPECT_TRUE(root.Inherited);
    EXPECT_EQ(root.Name, "Form1");
    EXPECT_EQ(root.ClassName, "TForm1");
    ASSERT_EQ(root.Properties.size(), 2u);
    EXPECT_EQ(root.Properties[1].Name, "Font.Name");
    EXPECT_EQ(root.Properties[1].Line, 3);
    ASSERT_EQ(root.Children.size(), 3u);
    EXPECT_EQ(root.Children[0].Name, "A");
    EXPECT_EQ(root.Children[0].Line, 4);
    ASSERT_EQ(root.Children[0].Children.size(), 1u);
    EXPECT_EQ(root.Children[0].Children[0].Properties.at(0).Line, 6);
    EXPECT_TRUE(root.Children[1].Inherited);
    EXPECT_EQ(root.Children[2].Name, "");
    EXPECT_EQ(root.Children[2].ClassName, "TWidget");
}

struct ErrorCase {
    const char* Text;
    const char* Message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.Text;
}

class ParseErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrorTest, NamesFileAndLine) {
    const ErrorCase& c = GetParam();
    try {
        ParseFormDefinition(c.Text, "T.dfm");
        FAIL() << "no error for: " << c.Text;
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), c.Message) << c.Text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseErrorTest,
    ::testing::Values(
        ErrorCase{"", "T.dfm:1: expected 'object' or 'inherited', found end of file"},
        ErrorCase{"\n\nthing X: T\nend",
                  "T.dfm:3: expected 'object' or 'inherited', found 'thing'"},
        ErrorCase{"object : TA\nend", "T.dfm:1: expected a component name, found ':'"},
        ErrorCase{"object A:\n", "T.dfm:2: expected a class name, found end of file"},
        ErrorCase{"object A: TA\n  Left 5\nend", "T.dfm:2: expected '=' after 'Left', found '5'"},
        ErrorCase{"object A: TA\n  Left = 5\n",
                  "T.dfm:3: expected a property, 'object' or 'end', found end of file"},
        ErrorCase{"object A: TA\n  Left = Form1.Button\nend",
                  "T.dfm:2: unexpected '.' after 'Form1'"},
        ErrorCase{"object A: TA\n  Caption = 'abc\nend", "T.dfm:2: unterminated string"},
        ErrorCase{"object A: TA\n  X = 'a' +\nend",
                  "T.dfm:3: expected a string after '+', found 'e'"},
        ErrorCase{"object A: TA\n  X = #\nend", "T.dfm:2: expected a character code after '#'"},
        ErrorCase{"object A: TA\n  X = #1114112\nend", "T.dfm:2: character code out of range"},
        ErrorCase{"object A: TA\n  D = {\n 0A1\n }\nend",
                  "T.dfm:2: odd number of hex digits in binary data"},
        ErrorCase{"object A: TA\n  D = {00\n  0G}\nend",
                  "T.dfm:3: invalid character 'G' in binary data"},
        ErrorCase{"object A: TA\n  D = {0A", "T.dfm:2: unterminated binary data"},
        ErrorCase{"object A: TA\n  D = {00\n  11}\n  Left 1\nend",
                  "T.dfm:4: expected '=' after 'Left', found '1'"},
        ErrorCase{"object A: TA\n  X = 12abc\nend", "T.dfm:2: malformed number"},
        ErrorCase{"object A: TA\n  X = 1.2.3\nend", "T.dfm:2: malformed number"},
        ErrorCase{"object A: TA\n  X = 9223372036854775808\nend", "T.dfm:2: number out of range"},
        ErrorCase{"object A: TA\n  X = $1FFFFFFFFFFFFFFFF\nend", "T.dfm:2: number out of range"},
        ErrorCase{"object A: TA\n  X = 1e999\nend", "T.dfm:2: number out of range"},
        ErrorCase{"object A: TA\n  X = 0.01e311\nend", "T.dfm:2: number out of range"},
        ErrorCase{"object A: TA\n  X = -$FFFFFFFFFFFFFFFF\nend", "T.dfm:2: number out of range"},
        ErrorCase{"object A: TA\n  X = -$8000000000000001\nend", "T.dfm:2: number out of range"},
        ErrorCase{"object A: TA\n  X = #55296\nend", "T.dfm:2: character code out of range"},
        ErrorCase{"object A: TA\n  X = #$DFFF\nend", "T.dfm:2: character code out of range"},
        ErrorCase{"object A: TA\n  Font .Name = 1\nend",
                  "T.dfm:2: expected '=' after 'Font', found '.'"},
        ErrorCase{"object A: TA\n  X = $\nend", "T.dfm:2: expected hex digits after '$'"},
        ErrorCase{"object A: TA\n  X = -abc\nend", "T.dfm:2: expected a number, found 'a'"},
        ErrorCase{"object A: TA\n  X = @\nend", "T.dfm:2: expected a value, found '@'"},
        ErrorCase{"object A: TA\n  X = [a b]\nend", "T.dfm:2: expected ',' or ']', found 'b'"},
        ErrorCase{"object A: TA\n  X = [a,\nend",
                  "T.dfm:3: expected ',' or ']', found end of file"},
        ErrorCase{"object A: TA\n  Font. = 1\nend",
                  "T.dfm:2: expected a property name after '.', found a blank"},
        ErrorCase{"object A: TA\n  object B: TB\n  end\n  Left = 1\nend",
                  "T.dfm:4: property 'Left' after a nested object"},
        ErrorCase{"object A: TA\n  object B: TB\nend",
                  "T.dfm:3: expected a property, 'object' or 'end', found end of file"},
        ErrorCase{"object A: TA\nend\nextra", "T.dfm:3: text after the end of the definition"},
        ErrorCase{"object A: TA\n  X = 1\x01\nend", "T.dfm:2: expected a property, 'object' or "
                                                    "'end', found character 1"}));

// Each level of nesting is a level of recursion: past the limit the file is refused, not the
// stack overflowed.
TEST(FormParserTest, BoundsTheNesting) {
    const auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "object A: TA\n";
        for (int i = 0; i < levels; ++i)
            text += "end\n";
        return text;
    };
    const TFormObject deepest = ParseFormDefinition(nested(64), "T.dfm");
    EXPECT_EQ(deepest.Children.size(), 1u);
    for (int levels : {65, 100000}) {
        try {
            ParseFormDefinition(nested(levels), "T.dfm");
            FAIL() << levels << " levels were read";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "T.dfm:65: objects nested deeper than 64 levels");
        }
    }
}

} // namespace

} // namespace lumo
