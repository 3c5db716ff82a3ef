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
    // N...E holds a name in namespaces or classes; a plain name has one part. St is std.
    const bool nested = Mangled.starts_with('N');
    size_t pos = nested ? 1 : 0;
    const bool inStd = Mangled.substr(pos).starts_with("St");
    std::string out = inStd ? "std" : "";
    pos += inStd ? 2 : 0;
    int parts = 0;
    std::string_view name;
    while (pos < Mangled.size() && !(nested && Mangled[pos] == 'E')) {
        if (!ReadSourceName(Mangled, pos, name))
            return {};
        if (!out.empty())
            out += "::";
        out += Readable(name);
        ++parts;
    }
    // std counts as a part: a nested name has two or more and ends with its E, a plain one has
    // one and ends there.
    const int total = parts + (inStd ? 1 : 0);
    const bool whole =
        nested ? pos + 1 == Mangled.size() && total >= 2 : pos == Mangled.size() && parts == 1;
    return whole ? out : std::string();
}

} // namespace lumo
