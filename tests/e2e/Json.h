#pragma once
// A strict reader for the JSON that trace lines use: objects (keys kept in their order), arrays,
// integers, true, false, null and plain strings. Anything else, and any blank, is malformed.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumo {

struct TJson {
    enum class Kind { Null, Bool, Integer, String, Array, Object };
    Kind Type = Kind::Null;
    bool Bool = false;
    int64_t Integer = 0;
    std::string String;
    std::vector<TJson> Items;                           // Array
    std::vector<std::pair<std::string, TJson>> Members; // Object, in order

    std::vector<std::string> Keys() const;
    // The member of that key; throws when absent.
    const TJson& operator[](std::string_view key) const;
};

class EJson : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole text must be one value. Throws EJson naming the offset of the fault.
TJson ParseJson(std::string_view text);

} // namespace lumo
