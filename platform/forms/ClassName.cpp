#include <cstddef>
#include <string>
#include <string_view>

#include "platform/forms/Application.h"

namespace lumo {

namespace {

// One <length><identifier> of a mangled name at Pos; false when there is none.
bool ReadSourceName(std::string_view Mangled, size_t& Pos, std::string_view& Name) {
    size_t length = 0;
    const size_t start = Pos;
    while (Pos < Mangled.size() && Mangled[Pos] >= '0' && Mangled[Pos] <= '9') {
        length = length * 10 + static_cast<size_t>(Mangled[Pos] - '0');
        if (length > Mangled.size())
            return false;
        ++Pos;
    }
    if (Pos == start || length == 0 || length > Mangled.size() - Pos)
        return false;
    Name = Mangled.substr(Pos, length);
    Pos += length;
    return true;
}

std::string_view Readable(std::string_view Name) {
    return Name == "_GLOBAL__N_1" ? std::string_view("(anonymous namespace)") : Name;
}

} // namespace

// The class types an exception has are plain names, names in namespaces or std, or classes in
// classes: that much of the C++ ABI's mangling is read here, so that the browser's module need
// not carry the library's whole demangler (a tenth of its code) for one line.
std::string ReadableClassName(std::string_view Mangled) {
    std::string out;
    size_t pos = 0;
    std::string_view name;
    if (Mangled.starts_with("St")) {
        pos = 2;
        if (!ReadSourceName(Mangled, pos, name) || pos != Mangled.size())
            return {};
        return "std::" + std::string(name);
    }
    if (!Mangled.starts_with('N')) {
        if (!ReadSourceName(Mangled, pos, name) || pos != Mangled.size())
            return {};
        return std::string(Readable(name));
    }
    pos = 1;
    const bool inStd = Mangled.substr(pos).starts_with("St");
    if (inStd) {
        out = "std";
        pos += 2;
    }
    int parts = 0;
    while (pos < Mangled.size() && Mangled[pos] != 'E') {
        if (!ReadSourceName(Mangled, pos, name))
            return {};
        if (!out.empty())
            out += "::";
        out += Readable(name);
        ++parts;
    }
    // A nested name has at least two parts (std counting as one) and ends with its E.
    if (pos + 1 != Mangled.size() || parts == 0 || (parts == 1 && !inStd))
        return {};
    return out;
}

} // namespace lumo
