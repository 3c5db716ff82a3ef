#include "platform/forms/FormParser.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/rtl/Exceptions.h"

namespace lumo {

namespace {

constexpr uint32_t kMaxCharacterCode = 0x10FFFF;

// Digits, a point and an exponent, as the scanner took them, read as from_chars reads them: the
// error (out of range for too large or too small a magnitude) and whether all text was used.
// Standard libraries without from_chars for double (libc++ before 17, in the web build) take
// strtod, which reads the same text the same way in the "C" locale the program never leaves.
std::errc ParseReal(const std::string& digits, double& v, bool& whole) {
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    whole = end == digits.data() + digits.size();
    return ec;
#else
    char* end = nullptr;
    errno = 0;
    v = std::strtod(digits.c_str(), &end);
    whole = end == digits.c_str() + digits.size();
    return errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#endif
}

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A character code of a string: codes up to 255 are single bytes (the definitions store text in
// the code page of the program, e.g. Shift-JIS font names), larger ones UTF-8.
void AppendCode(std::string& out, uint32_t code) {
    if (code <= 0xFF) {
        out += static_cast<char>(static_cast<unsigned char>(code));
    } else if (code <= 0x7FF) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class TParser {
public:
    TParser(std::string_view text, std::string_view file) : S(text), File(file) {}

    TFormObject Definition() {
        SkipBlanks();
        std::string word = Word("'object' or 'inherited'");
        TFormObject root = Object(word, 1);
        SkipBlanks();
        if (!AtEnd())
            Fail(Line, "text after the end of the definition");
        return root;
    }

private:
    std::string_view S;
    std::string_view File;
    size_t P = 0;
    int Line = 1;

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw EReadError(std::string(File) + ":" + std::to_string(line) + ": " + what);
    }

    bool AtEnd() const { return P >= S.size(); }
    char Peek() const { return AtEnd() ? '\0' : S[P]; }

    void SkipBlanks() {
        while (!AtEnd()) {
            const char c = S[P];
            if (c == '\n')
                ++Line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++P;
        }
    }

    std::string Describe() const {
        if (AtEnd())
            return "end of file";
        const auto c = static_cast<unsigned char>(S[P]);
        if (c == ' ' || c == '\t')
            return "a blank";
        if (c == '\n' || c == '\r')
            return "end of line";
        if (c >= 0x21 && c < 0x7F)
            return std::string("'") + static_cast<char>(c) + "'";
        return "character " + std::to_string(c);
    }

    // An identifier at the current position (blanks already skipped).
    std::string Word(const char* expected) {
        if (!IsIdentStart(Peek()))
            Fail(Line, std::string("expected ") + expected + ", found " + Describe());
        const size_t start = P;
        while (IsIdentChar(Peek()))
            ++P;
        return std::string(S.substr(start, P - start));
    }

    void Expect(char c, const char* what) {
        SkipBlanks();
        if (Peek() != c)
            Fail(Line, std::string("expected ") + what + ", found " + Describe());
        ++P;
    }

    // The header after `object` / `inherited`, then the body up to `end`. Depth counts the root
    // as 1; nesting is bounded so that a malformed file cannot exhaust the stack.
    TFormObject Object(const std::string& keyword, int depth) {
        TFormObject obj;
        obj.Line = Line;
        if (depth > kMaxFormNesting)
            Fail(Line, "objects nested deeper than " + std::to_string(kMaxFormNesting) + " levels");
        if (SameText(keyword, "inherited"))
            obj.Inherited = true;
        else if (!SameText(keyword, "object"))
            Fail(Line, "expected 'object' or 'inherited', found '" + keyword + "'");
        SkipBlanks();
        std::string first = Word("a component name");
        SkipBlanks();
        if (Peek() == ':') {
            ++P;
            SkipBlanks();
            obj.Name = std::move(first);
            obj.ClassName = Word("a class name");
        } else {
            obj.ClassName = std::move(first);
        }
        for (;;) {
            SkipBlanks();
            const int line = Line;
            std::string word = Word("a property, 'object' or 'end'");
            // A dotted name is one word: Font.Name, never Font .Name.
            const bool dotted = Peek() == '.';
            SkipBlanks();
            if (Peek() == '=' || dotted) {
                if (!obj.Children.empty())
                    Fail(line, "property '" + word + "' after a nested object");
                obj.Properties.push_back(Property(std::move(word), line));
            } else if (SameText(word, "end")) {
                return obj;
            } else if (SameText(word, "object") || SameText(word, "inherited")) {
                obj.Children.push_back(Object(word, depth + 1));
            } else {
                Fail(line, "expected '=' after '" + word + "', found " + Describe());
            }
        }
    }

    TFormProperty Property(std::string name, int line) {
        TFormProperty prop;
        prop.Line = line;
        while (Peek() == '.') {
            ++P;
            name += '.';
            name += Word("a property name after '.'");
            SkipBlanks();
        }
        prop.Name = std::move(name);
        Expect('=', "'='");
        SkipBlanks();
        prop.Value = Value();
        return prop;
    }

    TValue Value() {
        const char c = Peek();
        if (c == '\'' || c == '#')
            return StringValue();
        if (c == '[')
            return SetValue();
        if (c == '{')
            return BinaryValue();
        if (c == '-' || c == '+' || c == '$' || IsDigit(c))
            return Number();
        if (IsIdentStart(c)) {
            std::string word = Word("a value");
            if (Peek() == '.')
                Fail(Line, "unexpected '.' after '" + word + "'");
            return TValue::Ident(std::move(word));
        }
        Fail(Line, "expected a value, found " + Describe());
    }

    TValue Number() {
        bool negative = false;
        if (Peek() == '-' || Peek() == '+') {
            negative = Peek() == '-';
            ++P;
        }
        if (Peek() == '$') {
            ++P;
            if (HexDigit(Peek()) < 0)
                Fail(Line, "expected hex digits after '$'");
            uint64_t v = 0;
            while (HexDigit(Peek()) >= 0) {
                if (v > (std::numeric_limits<uint64_t>::max() >> 4))
                    Fail(Line, "number out of range");
                v = (v << 4) | static_cast<uint64_t>(HexDigit(Peek()));
                ++P;
            }
            // Up to 16 digits: $FFFFFFFFFFFFFFFF is -1, as a 64-bit ordinal. A minus sign negates
            // a magnitude, which has the decimal range: -$8000000000000000 is the least value.
            if (negative && v > kNegativeMagnitude)
                Fail(Line, "number out of range");
            CheckNumberEnd();
            return TValue::Integer(negative ? Negate(v) : static_cast<int64_t>(v));
        }
        if (!IsDigit(Peek()))
            Fail(Line, "expected a number, found " + Describe());
        const size_t start = P;
        while (IsDigit(Peek()))
            ++P;
        bool real = false;
        if (Peek() == '.' && P + 1 < S.size() && IsDigit(S[P + 1])) {
            real = true;
            ++P;
            while (IsDigit(Peek()))
                ++P;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            size_t q = P + 1;
            if (q < S.size() && (S[q] == '+' || S[q] == '-'))
                ++q;
            if (q < S.size() && IsDigit(S[q])) {
                real = true;
                P = q;
                while (IsDigit(Peek()))
                    ++P;
            }
        }
        const std::string digits(S.substr(start, P - start));
        CheckNumberEnd();
        if (real) {
            double v = 0.0;
            bool whole = false;
            const std::errc ec = ParseReal(digits, v, whole);
            // Too small a magnitude rounds to zero like any other rounding; too large is refused.
            if (ec == std::errc::result_out_of_range && whole && Underflows(digits))
                v = 0.0;
            else if (ec != std::errc() || !whole)
                Fail(Line, "number out of range");
            return TValue::Real(negative ? -v : v);
        }
        uint64_t v = 0;
        for (char d : digits) {
            const auto digit = static_cast<uint64_t>(d - '0');
            if (v > (kNegativeMagnitude - digit) / 10)
                Fail(Line, "number out of range");
            v = v * 10 + digit;
        }
        if (!negative && v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            Fail(Line, "number out of range");
        return TValue::Integer(negative ? Negate(v) : static_cast<int64_t>(v));
    }

    // The largest magnitude a negative number may have: that of the least 64-bit value.
    static constexpr uint64_t kNegativeMagnitude =
        static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;

    // -v for 0 <= v <= kNegativeMagnitude, without signed overflow.
    static int64_t Negate(uint64_t v) {
        return v == kNegativeMagnitude ? std::numeric_limits<int64_t>::min()
                                       : -static_cast<int64_t>(v);
    }

    // For a decimal real out of the double range (digits[.digits][e[+-]digits]): true when its
    // magnitude lies below 1, so that it underflows rather than overflows.
    static bool Underflows(const std::string& text) {
        const size_t e = text.find_first_of("eE");
        const std::string_view mantissa = std::string_view(text).substr(0, e);
        // The power of ten of the first significant digit, from the mantissa alone.
        int64_t lead = 0;
        const size_t dot = mantissa.find('.');
        const std::string_view whole = mantissa.substr(0, dot);
        const size_t firstWhole = whole.find_first_not_of('0');
        if (firstWhole != std::string_view::npos) {
            lead = static_cast<int64_t>(whole.size() - firstWhole) - 1;
        } else {
            const std::string_view fraction =
                dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
            const size_t firstFraction = fraction.find_first_not_of('0');
            if (firstFraction == std::string_view::npos)
                return true; // zero, however written
            lead = -static_cast<int64_t>(firstFraction) - 1;
        }
        // The exponent, saturated: anything past a few thousand decides the same way.
        int64_t exponent = 0;
        if (e != std::string::npos) {
            size_t i = e + 1;
            const bool minus = text[i] == '-';
            if (text[i] == '+' || text[i] == '-')
                ++i;
            for (; i < text.size(); ++i)
                exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 1000000);
            if (minus)
                exponent = -exponent;
        }
        return lead + exponent < 0;
    }

    // A number runs into the next token only through a mistake such as 12abc or 1.2.3.
    void CheckNumberEnd() {
        if (IsIdentChar(Peek()) || Peek() == '.')
            Fail(Line, "malformed number");
    }

    TValue StringValue() {
        std::string out;
        for (;;) {
            StringPiece(out);
            SkipBlanks();
            if (Peek() == '\'' || Peek() == '#')
                continue;
            if (Peek() != '+')
                break;
            ++P;
            SkipBlanks();
            if (Peek() != '\'' && Peek() != '#')
                Fail(Line, "expected a string after '+', found " + Describe());
        }
        return TValue::String(std::move(out));
    }

    // One quoted run or one #code, appended to out.
    void StringPiece(std::string& out) {
        if (Peek() == '#') {
            ++P;
            uint32_t code = 0;
            bool any = false;
            if (Peek() == '$') {
                ++P;
                while (HexDigit(Peek()) >= 0) {
                    code = code * 16 + static_cast<uint32_t>(HexDigit(Peek()));
                    if (code > kMaxCharacterCode)
                        Fail(Line, "character code out of range");
                    any = true;
                    ++P;
                }
            } else {
                while (IsDigit(Peek())) {
                    code = code * 10 + static_cast<uint32_t>(Peek() - '0');
                    if (code > kMaxCharacterCode)
                        Fail(Line, "character code out of range");
                    any = true;
                    ++P;
                }
            }
            if (!any)
                Fail(Line, "expected a character code after '#'");
            // Surrogate halves are no characters; UTF-8 cannot hold them.
            if (code >= 0xD800 && code <= 0xDFFF)
                Fail(Line, "character code out of range");
            AppendCode(out, code);
            return;
        }
        const int line = Line;
        ++P; // the opening quote
        for (;;) {
            if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                Fail(line, "unterminated string");
            const char c = S[P++];
            if (c != '\'') {
                out += c;
            } else if (Peek() == '\'') {
                out += '\'';
                ++P;
            } else {
                return;
            }
        }
    }

    TValue SetValue() {
        TValue v;
        v.kind = TValue::Kind::Set;
        ++P; // '['
        SkipBlanks();
        if (Peek() == ']') {
            ++P;
            return v;
        }
        for (;;) {
            SkipBlanks();
            if (IsIdentStart(Peek())) {
                v.Items.push_back(Word("a set element"));
            } else if (IsDigit(Peek())) {
                const size_t start = P;
                while (IsDigit(Peek()))
                    ++P;
                v.Items.emplace_back(S.substr(start, P - start));
            } else {
                Fail(Line, "expected a set element, found " + Describe());
            }
            SkipBlanks();
            if (Peek() == ']') {
                ++P;
                return v;
            }
            Expect(',', "',' or ']'");
        }
    }

    TValue BinaryValue() {
        TValue v;
        v.kind = TValue::Kind::Binary;
        const int line = Line;
        ++P; // '{'
        int high = -1;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail(line, "unterminated binary data");
            if (Peek() == '}') {
                ++P;
                break;
            }
            const int d = HexDigit(Peek());
            if (d < 0)
                Fail(Line, "invalid character " + Describe() + " in binary data");
            ++P;
            if (high < 0) {
                high = d;
            } else {
                v.Str += static_cast<char>(static_cast<unsigned char>(high * 16 + d));
                high = -1;
            }
        }
        if (high >= 0)
            Fail(line, "odd number of hex digits in binary data");
        return v;
    }
};

} // namespace

TFormObject ParseFormDefinition(std::string_view Text, std::string_view FileName) {
    return TParser(Text, FileName).Definition();
}

} // namespace lumo
