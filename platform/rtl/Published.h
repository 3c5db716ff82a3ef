#pragma once
/// \file
/// Builders for the published tables of a class. A property names its read and write access (a
/// data member or a member function, virtual ones dispatched virtually) and its declared default;
/// the conversions from a stored value are derived from the property's C++ type, once, here.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/rtl/Classes.h"

namespace lumo {

namespace published {

template <class T> struct IsEvent : std::false_type {};
template <class... A> struct IsEvent<TEvent<A...>> : std::true_type {};

template <auto Member> struct MemberTraits;
/// A data member as a property's access: its class and the member's type.
template <class C, class T, T C::*M>
requires(!std::is_function_v<T>) struct MemberTraits<M> {
    using Class = C; ///< the class holding the member
    using Type = T;  ///< the property's type
};
/// A getter as a property's read access: its class and the value it returns.
template <class C, class R, R (C::*M)()> struct MemberTraits<M> {
    using Class = C;                     ///< the class holding the getter
    using Type = std::remove_cvref_t<R>; ///< the property's type
};
/// A const getter as a property's read access: its class and the value it returns.
template <class C, class R, R (C::*M)() const> struct MemberTraits<M> {
    using Class = C;                     ///< the class holding the getter
    using Type = std::remove_cvref_t<R>; ///< the property's type
};
/// A setter as a property's write access: its class and the value it takes.
template <class C, class A, void (C::*M)(A)> struct MemberTraits<M> {
    using Class = C;                     ///< the class holding the setter
    using Type = std::remove_cvref_t<A>; ///< the property's type
};

/// The property's value read from obj through Read, a data member or a getter.
template <auto Read> auto ReadValue(TObject* obj) {
    using Tr = MemberTraits<Read>;
    auto* self = static_cast<typename Tr::Class*>(obj);
    if constexpr (std::is_member_object_pointer_v<decltype(Read)>)
        return self->*Read;
    else
        return (self->*Read)();
}

/// Stores value into obj through Write, a data member or a setter (a virtual one dispatched).
template <auto Write, class T> void WriteValue(TObject* obj, T value) {
    using Tr = MemberTraits<Write>;
    auto* self = static_cast<typename Tr::Class*>(obj);
    if constexpr (std::is_member_object_pointer_v<decltype(Write)>)
        self->*Write = value;
    else
        (self->*Write)(value);
}

/// An Integer value as it is, an Ident one through idents (without case); otherwise nullopt.
inline std::optional<int64_t> Ordinal(const TValue& v, std::span<const TIdent> idents) {
    if (v.kind == TValue::Kind::Integer)
        return v.Int;
    if (v.kind == TValue::Kind::Ident)
        for (const TIdent& id : idents)
            if (SameText(id.Name, v.Str))
                return id.Value;
    return std::nullopt;
}

/// The two names a Boolean property accepts.
inline constexpr TIdent BooleanIdents[] = {{"False", 0}, {"True", 1}};

/// The property type for a C++ type; an unsupported type does not compile.
template <class T> constexpr TPropKind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return TPropKind::Boolean;
    else if constexpr (std::is_floating_point_v<T>)
        return TPropKind::Float;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return TPropKind::Integer;
    else if constexpr (std::is_same_v<T, std::string>)
        return TPropKind::String;
    else if constexpr (IsEvent<T>::value)
        return TPropKind::Event;
    else if constexpr (std::is_pointer_v<T>)
        return TPropKind::Object;
    else
        static_assert(sizeof(T) == 0, "unsupported published property type");
}

/// The value to store for an ordinal property, or nullopt when it is not allowed.
std::optional<int64_t> OrdinalFor(const TPropInfo& p, const TValue& v);

/// TPropInfo::Set for the property read by Read and written by Write: converts v to the
/// property's type (a handler's name is looked up on root and its signature checked) and writes
/// it; false when v does not suit.
template <auto Read, auto Write>
bool Set(TObject* obj, const TPropInfo& self, const TValue& v, TObject* root) {
    using T = typename MemberTraits<Read>::Type;
    (void)self;
    (void)root;
    if constexpr (std::is_same_v<T, bool>) {
        auto o = Ordinal(v, BooleanIdents);
        if (!o || (*o != 0 && *o != 1) || v.kind != TValue::Kind::Ident)
            return false;
        WriteValue<Write, T>(obj, *o != 0);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.kind == TValue::Kind::Float)
            WriteValue<Write, T>(obj, static_cast<T>(v.Float));
        else if (v.kind == TValue::Kind::Integer)
            WriteValue<Write, T>(obj, static_cast<T>(v.Int));
        else
            return false;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.kind != TValue::Kind::String)
            return false;
        WriteValue<Write, T>(obj, v.Str);
        return true;
    } else if constexpr (IsEvent<T>::value) {
        if (v.kind != TValue::Kind::Ident || root == nullptr)
            return false;
        const TMethodInfo* m = root->ClassType().FindMethod(v.Str);
        if (m == nullptr)
            return false;
        T event;
        if (!event.Assign(TMethod{root, m->Code, m->Sig}))
            return false;
        WriteValue<Write, T>(obj, event);
        return true;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        auto o = OrdinalFor(self, v);
        if (!o)
            return false;
        WriteValue<Write, T>(obj, static_cast<T>(*o));
        return true;
    } else {
        static_assert(std::is_pointer_v<T>, "unsupported published property type");
        return false;
    }
}

/// TPropInfo::Get for the property read by Read: the value as a form definition would write it
/// (an event or object only as "(bound)", "(object)" or nothing).
template <auto Read> TValue Get(TObject* obj) {
    using T = typename MemberTraits<Read>::Type;
    T value = ReadValue<Read>(obj);
    if constexpr (std::is_same_v<T, bool>)
        return TValue::Ident(value ? "True" : "False");
    else if constexpr (std::is_floating_point_v<T>)
        return TValue::Real(static_cast<double>(value));
    else if constexpr (std::is_integral_v<T>)
        return TValue::Integer(static_cast<int64_t>(value));
    else if constexpr (std::is_enum_v<T>)
        return TValue::Integer(static_cast<int64_t>(value));
    else if constexpr (std::is_same_v<T, std::string>)
        return TValue::String(value);
    else if constexpr (IsEvent<T>::value)
        return TValue::Ident(value ? "(bound)" : "");
    else
        return TValue::Ident(value ? "(object)" : "nil");
}

/// TPropInfo::GetObject for the property read by Read: the object it holds; null for a property
/// that holds no object.
template <auto Read> TObject* GetObj(TObject* obj) {
    using T = typename MemberTraits<Read>::Type;
    if constexpr (std::is_pointer_v<T>)
        return ReadValue<Read>(obj);
    else
        return nullptr;
}

/// A published property. Default: the declared default, if any. Range: the declared range of an
/// integer property (defaults to its type's range); Idents: names it accepts for ordinal values.
template <auto Read, auto Write = Read> struct Property {
    using T = typename MemberTraits<Read>::Type; ///< the property's C++ type

    /// The table entry for the property, named name.
    static TPropInfo Make(const char* name, std::optional<int64_t> def = std::nullopt,
                          std::span<const TIdent> idents = {}, int64_t min = LowOf(),
                          int64_t max = HighOf()) {
        TPropInfo p{};
        p.Name = name;
        p.Kind = KindOf<T>();
        p.HasDefault = def.has_value();
        p.Default = def.value_or(0);
        p.Min = min;
        p.Max = max;
        p.Idents = idents;
        if constexpr (std::is_pointer_v<T>)
            p.Set = nullptr;
        else
            p.Set = &published::Set<Read, Write>;
        p.Get = &published::Get<Read>;
        p.GetObject = std::is_pointer_v<T> ? &GetObj<Read> : nullptr;
        return p;
    }

private:
    static constexpr int64_t LowOf() {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
            return static_cast<int64_t>(std::numeric_limits<T>::min());
        else
            return std::numeric_limits<int64_t>::min();
    }
    static constexpr int64_t HighOf() {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if constexpr (std::is_same_v<T, uint64_t>)
                return std::numeric_limits<int64_t>::max();
            else
                return static_cast<int64_t>(std::numeric_limits<T>::max());
        } else
            return std::numeric_limits<int64_t>::max();
    }
};

template <auto Method> struct MethodSig;
/// A handler member function seen as the event type it can be bound to and the class it is on.
template <class C, class... A, void (C::*M)(A...)> struct MethodSig<M> {
    using Event = TEvent<A...>; ///< the event of the same signature
    using Class = C;            ///< the class the handler is a member of
};

/// A published handler, bound by name to an event of the same signature.
template <auto Method> TMethodInfo Handler(const char* name) {
    using S = MethodSig<Method>;
    using Ev = typename S::Event;
    typename Ev::Thunk thunk = &Ev::template Call<typename S::Class, Method>;
    return {name, reinterpret_cast<void (*)()>(thunk), &typeid(Ev)};
}

/// A published field holding a component of class C.
template <auto Field> TFieldInfo FieldOf(const char* name) {
    using Tr = MemberTraits<Field>;
    using C = std::remove_pointer_t<typename Tr::Type>;
    return {name, &C::StaticClass(), [](TObject* obj, TComponent* value) {
                auto* self = static_cast<typename Tr::Class*>(obj);
                self->*Field = static_cast<C*>(value);
            }};
}

} // namespace published

} // namespace lumo
