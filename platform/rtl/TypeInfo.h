#pragma once
/// \file
/// Run-time class information: the published properties, handlers and fields of a class, reachable
/// by name. This is what the form-definition reader uses to create components, assign stored
/// property values through their setters and bind handlers by name on the actual class.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Events.h"

namespace lumo {

class TObject;
class TComponent;
struct TClassInfo;

/// A value as a form definition writes it.
struct TValue {
    enum class Kind { Integer, Float, String, Ident, Set, Binary };
    Kind kind = Kind::Integer;
    int64_t Int = 0;
    double Float = 0.0;
    std::string Str;                ///< String, Ident, Binary (the bytes)
    std::vector<std::string> Items; ///< Set

    static TValue Integer(int64_t v) { return {Kind::Integer, v, 0.0, {}, {}}; }
    static TValue Real(double v) { return {Kind::Float, 0, v, {}, {}}; }
    static TValue String(std::string s) { return {Kind::String, 0, 0.0, std::move(s), {}}; }
    static TValue Ident(std::string s) { return {Kind::Ident, 0, 0.0, std::move(s), {}}; }
};

/// A name for an ordinal value (an enumeration member, a colour constant, True and False).
struct TIdent {
    const char* Name;
    int64_t Value;
};

enum class TPropKind { Integer, Float, Boolean, String, Event, Object, Set, Binary };

struct TPropInfo {
    const char* Name;
    TPropKind Kind;
    bool HasDefault;
    int64_t Default;
    int64_t Min, Max;               ///< the declared range of an Integer property
    std::span<const TIdent> Idents; ///< identifiers an Integer property accepts
    /// Assign a value; returns false when the value does not suit the property. Root is the object
    /// whose published methods an event binds to (the form being read).
    bool (*Set)(TObject* obj, const TPropInfo& self, const TValue& value, TObject* root);
    TValue (*Get)(TObject* obj);
    /// For an Object property: the object whose own properties follow the dot (Font.Name).
    TObject* (*GetObject)(TObject* obj);
};

struct TMethodInfo {
    const char* Name;
    void (*Code)();
    const std::type_info* Sig;
};

/// A published field that the reader sets to the component of the same name.
struct TFieldInfo {
    const char* Name;
    const TClassInfo* Class;
    void (*Set)(TObject* obj, TComponent* value);
};

struct TClassInfo {
    const char* Name;
    const TClassInfo* Parent;
    TComponent* (*Create)(TComponent* owner); ///< null when the class cannot be created by name
    std::span<const TPropInfo> Props;
    std::span<const TMethodInfo> Methods;
    std::span<const TFieldInfo> Fields;
    /// The class's own form definition (its text and its file name), read after its parent's.
    const char* FormDefinition = nullptr;
    const char* FormDefinitionName = nullptr;

    bool InheritsFrom(const TClassInfo* other) const;
    /// Looked up from this class up through its parents, names compared without case.
    const TPropInfo* FindProp(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    /// A class known to this class by its published fields (as a form knows its components'
    /// classes).
    const TClassInfo* FindFieldClass(std::string_view name) const;
};

bool SameText(std::string_view a, std::string_view b);

/// Classes that a form definition may name although no published field declares them.
void RegisterClass(const TClassInfo& info);
const TClassInfo* FindRegisteredClass(std::string_view name);

} // namespace lumo
