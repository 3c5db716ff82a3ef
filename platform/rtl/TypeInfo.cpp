#include "platform/rtl/Published.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace lumo {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
        if (c == other)
            return true;
    return false;
}

const TPropInfo* TClassInfo::FindProp(std::string_view name) const {
    for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
        for (const TPropInfo& p : c->Props)
            if (SameText(p.Name, name))
                return &p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
    for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
        for (const TMethodInfo& m : c->Methods)
            if (SameText(m.Name, name))
                return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
    for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
        for (const TFieldInfo& f : c->Fields)
            if (SameText(f.Name, name))
                return &f;
    return nullptr;
}

const TClassInfo* TClassInfo::FindFieldClass(std::string_view name) const {
    for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
        for (const TFieldInfo& f : c->Fields)
            if (SameText(f.Class->Name, name))
                return f.Class;
    return nullptr;
}

namespace {
std::vector<const TClassInfo*>& Registry() {
    static std::vector<const TClassInfo*> classes;
    return classes;
}
} // namespace

void RegisterClass(const TClassInfo& info) {
    if (FindRegisteredClass(info.Name) == nullptr)
        Registry().push_back(&info);
}

const TClassInfo* FindRegisteredClass(std::string_view name) {
    for (const TClassInfo* c : Registry())
        if (SameText(c->Name, name))
            return c;
    return nullptr;
}

namespace published {
std::optional<int64_t> OrdinalFor(const TPropInfo& p, const TValue& v) {
    auto o = Ordinal(v, p.Idents);
    if (!o || *o < p.Min || *o > p.Max)
        return std::nullopt;
    return o;
}
} // namespace published

} // namespace lumo
