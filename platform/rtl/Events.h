#pragma once
/// \file
/// Events are method pointers: a handler method bound to an object. An event without a handler
/// tests false and must not be called.
#include <typeinfo>

namespace lumo {

class TObject;

/// A type-erased method pointer, as the form-definition reader carries it from a method table to
/// an event property. Sig identifies the event type so that a mismatched binding is refused.
struct TMethod {
    TObject* Data = nullptr;             ///< the object the handler is called on
    void (*Code)() = nullptr;            ///< the event's thunk, type-erased; null for no handler
    const std::type_info* Sig = nullptr; ///< the TEvent type the thunk belongs to
};

/// An event taking Args: a handler on an object, or nothing. Copyable and comparable.
template <class... Args> class TEvent {
public:
    /// Calls the handler on the object it is bound to.
    using Thunk = void (*)(TObject*, Args...);

    TEvent() = default;
    /// No handler, so that an event can be cleared with nullptr.
    TEvent(std::nullptr_t) {}
    /// Calls code with data when fired.
    TEvent(TObject* data, Thunk code) : FData(data), FCode(code) {}

    /// Binds Method (a member function of C taking Args) to obj.
    template <auto Method, class C> static TEvent Bind(C* obj) {
        return TEvent(obj, &Call<C, Method>);
    }

    /// True when a handler is bound.
    explicit operator bool() const { return FCode != nullptr; }
    /// Calls the handler; only when one is bound.
    void operator()(Args... args) const { FCode(FData, args...); }
    /// Same object and same handler.
    bool operator==(const TEvent& other) const = default;

    /// The object the handler is called on.
    TObject* Data() const { return FData; }
    /// The handler's thunk; null when none is bound.
    Thunk Code() const { return FCode; }

    /// The binding type-erased, tagged with this event's type, for Assign on another event.
    TMethod ToMethod() const {
        return {FData, reinterpret_cast<void (*)()>(FCode), &typeid(TEvent)};
    }
    /// False when the method's signature is not this event's.
    bool Assign(const TMethod& m) {
        if (m.Code != nullptr && (m.Sig == nullptr || *m.Sig != typeid(TEvent)))
            return false;
        FData = m.Data;
        FCode = reinterpret_cast<Thunk>(m.Code);
        return true;
    }

    /// The thunk for Method of class C: casts the object back and calls the member.
    template <class C, auto Method> static void Call(TObject* obj, Args... args) {
        (static_cast<C*>(obj)->*Method)(args...);
    }

private:
    TObject* FData = nullptr;
    Thunk FCode = nullptr;
};

/// The plain event: the handler is told only which object sent it.
using TNotifyEvent = TEvent<TObject*>;

} // namespace lumo
