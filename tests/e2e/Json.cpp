#include "tests/e2e/Json.h"

#include <limits>

namespace lumo {

namespace {

class TReader {
public:
    explicit TReader(std::string_view text) : FText(text) {}

    TJson Document() {
        TJson v = Value();
        if (FAt != FText.size())
            Fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw EJson("offset " + std::to_string(FAt) + ": " + what);
    }
    char Peek() const { return FAt < FText.size() ? FText[FAt] : '\0'; }
    void Expect(char c) {
        if (Peek() != c)
            Fail(std::string("expected '") + c + "'");
        ++FAt;
    }
    bool Literal(std::string_view word) {
        if (FText.substr(FAt, word.size()) != word)
            return false;
        FAt += word.size();
        return true;
    }

    TJson Value() {
        TJson v;
        const char c = Peek();
        if (c == '{') {
            v.Type = TJson::Kind::Object;
            ++FAt;
            if (Peek() == '}') {
                ++FAt;
                return v;
            }
            for (;;) {
                std::string key = String();
                Expect(':');
                v.Members.emplace_back(std::move(key), Value());
                if (Peek() == '}') {
                    ++FAt;
                    return v;
                }
                Expect(',');
            }
        }
        if (c == '[') {
            v.Type = TJson::Kind::Array;
            ++FAt;
            if (Peek() == ']') {
                ++FAt;
                return v;
            }
            for (;;) {
                v.Items.push_back(Value());
                if (Peek() == ']') {
                    ++FAt;
                    return v;
                }
                Expect(',');
            }
        }
        if (c == '"') {
            v.Type = TJson::Kind::String;
            v.String = String();
            return v;
        }
        if (Literal("true")) {
            v.Type = TJson::Kind::Bool;
            v.Bool = true;
            return v;
        }
        if (Literal("false")) {
            v.Type = TJson::Kind::Bool;
            return v;
        }
        if (Literal("null"))
            return v;
        v.Type = TJson::Kind::Integer;
        v.Integer = Integer();
        return v;
    }

    std::string String() {
        Expect('"');
        std::string s;
        while (Peek() != '"') {
            const char c = Peek();
            if (c == '\0' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
                Fail("unexpected character in a string");
            s += c;
            ++FAt;
        }
        ++FAt;
        return s;
    }

    int64_t Integer() {
        const bool negative = Peek() == '-';
        if (negative)
            ++FAt;
        if (Peek() < '0' || Peek() > '9')
            Fail("expected a value");
        if (Peek() == '0' && FAt + 1 < FText.size() && FText[FAt + 1] >= '0' &&
            FText[FAt + 1] <= '9')
            Fail("leading zero");
        uint64_t n = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            n = n * 10 + static_cast<uint64_t>(Peek() - '0');
            if (n > uint64_t{std::numeric_limits<int64_t>::max()})
                Fail("number too large");
            ++FAt;
        }
        if (Peek() == '.' || Peek() == 'e' || Peek() == 'E')
            Fail("not an integer");
        const auto value = static_cast<int64_t>(n);
        return negative ? -value : value;
    }

    std::string_view FText;
    size_t FAt = 0;
};

} // namespace

std::vector<std::string> TJson::Keys() const {
    std::vector<std::string> keys;
    for (const auto& m : Members)
        keys.push_back(m.first);
    return keys;
}

const TJson& TJson::operator[](std::string_view key) const {
    for (const auto& m : Members)
        if (m.first == key)
            return m.second;
    throw EJson("no member " + std::string(key));
}

TJson ParseJson(std::string_view text) {
    return TReader(text).Document();
}

} // namespace lumo
