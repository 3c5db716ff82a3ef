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
    /// How the value was written: a number, a quoted string, a bare identifier, a set or binary.
    enum class Kind { Integer, Float, String, Ident, Set, Binary };
    Kind kind = Kind::Integer;      ///< which of the fields below holds the value
    int64_t Int = 0;                ///< Integer
    double Float = 0.0;             ///< Float
    std::string Str;                ///< String, Ident, Binary (the bytes)
    std::vector<std::string> Items; ///< Set

    /// An Integer value.
    static TValue Integer(int64_t v) { return {Kind::Integer, v, 0.0, {}, {}}; }
    /// A Float value.
    static TValue Real(double v) { return {Kind::Float, 0, v, {}, {}}; }
    /// A String value.
    static TValue String(std::string s) { return {Kind::String, 0, 0.0, std::move(s), {}}; }
    /// An Ident value (True, clRed, a handler's name).
    static TValue Ident(std::string s) { return {Kind::Ident, 0, 0.0, std::move(s), {}}; }
};

/// A name for an ordinal value (an enumeration member, a colour constant, True and False).
struct TIdent {
    const char* Name; ///< as written in a form definition, matched without case
    int64_t Value;    ///< the ordinal value it stands for
};

/// The type of a published property, which decides the values it accepts.
enum class TPropKind { Integer, Float, Boolean, String, Event, Object, Set, Binary };

/// One published property of a class: its name, type, default and accessors.
struct TPropInfo {
    const char* Name; ///< as written in a form definition, matched without case
    TPropKind Kind;   ///< the values it accepts
    bool HasDefault;  ///< whether the property declares a default
    int64_t Default;  ///< the declared default, when HasDefault
    ///@{
    /// The declared range of an Integer property.
    int64_t Min, Max;
    ///@}
    std::span<const TIdent> Idents; ///< identifiers an Integer property accepts
    /// Assign a value; returns false when the value does not suit the property. Root is the object
    /// whose published methods an event binds to (the form being read).
    bool (*Set)(TObject* obj, const TPropInfo& self, const TValue& value, TObject* root);
    TValue (*Get)(TObject* obj); ///< reads the property's current value from obj
    /// For an Object property: the object whose own properties follow the dot (Font.Name).
    TObject* (*GetObject)(TObject* obj);
};

/// A published method, which a form definition binds to an event by name.
struct TMethodInfo {
    const char* Name;          ///< the handler's name, matched without case
    void (*Code)();            ///< the method's entry, stored type-erased
    const std::type_info* Sig; ///< the handler's signature, which an event checks before binding
};

/// A published field that the reader sets to the component of the same name.
struct TFieldInfo {
    const char* Name;                             ///< the field's (and component's) name
    const TClassInfo* Class;                      ///< the class the field declares
    void (*Set)(TObject* obj, TComponent* value); ///< stores value into obj's field
};

/// Everything known of a class at run time: its name, parent, factory and published tables.
struct TClassInfo {
    const char* Name;                         ///< the class's name, as a form definition writes it
    const TClassInfo* Parent;                 ///< the class it derives from; null for TObject
    TComponent* (*Create)(TComponent* owner); ///< null when the class cannot be created by name
    std::span<const TPropInfo> Props;         ///< the class's own published properties
    std::span<const TMethodInfo> Methods;     ///< the class's own published methods
    std::span<const TFieldInfo> Fields;       ///< the class's own published fields
    /// The class's own form definition (its text and its file name), read after its parent's.
    const char* FormDefinition = nullptr;
    const char* FormDefinitionName = nullptr; ///< the file name FormDefinition came from

    /// True when this class is other or derives from it.
    bool InheritsFrom(const TClassInfo* other) const;
    /// Looked up from this class up through its parents, names compared without case.
    const TPropInfo* FindProp(std::string_view name) const;
    /// Looked up as FindProp does; null when no class up the chain publishes it.
    const TMethodInfo* FindMethod(std::string_view name) const;
    /// Looked up as FindProp does; null when no class up the chain publishes it.
    const TFieldInfo* FindField(std::string_view name) const;
    /// A class known to this class by its published fields (as a form knows its components'
    /// classes).
    const TClassInfo* FindFieldClass(std::string_view name) const;
};

/// Equal ignoring ASCII case, the way every name of a form definition is compared.
bool SameText(std::string_view a, std::string_view b);

/// Classes that a form definition may name although no published field declares them.
void RegisterClass(const TClassInfo& info);
/// The registered class of that name (without case); null when none was registered.
const TClassInfo* FindRegisteredClass(std::string_view name);

} // namespace lumo
