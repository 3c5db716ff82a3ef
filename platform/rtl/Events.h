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
    TObject* Data = nullptr;
    void (*Code)() = nullptr;
    const std::type_info* Sig = nullptr;
};

template <class... Args> class TEvent {
public:
    using Thunk = void (*)(TObject*, Args...);

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    TEvent(TObject* data, Thunk code) : FData(data), FCode(code) {}

    /// Binds Method (a member function of C taking Args) to obj.
    template <auto Method, class C> static TEvent Bind(C* obj) {
        return TEvent(obj, &Call<C, Method>);
    }

    explicit operator bool() const { return FCode != nullptr; }
    void operator()(Args... args) const { FCode(FData, args...); }
    bool operator==(const TEvent& other) const = default;

    TObject* Data() const { return FData; }
    Thunk Code() const { return FCode; }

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

    template <class C, auto Method> static void Call(TObject* obj, Args... args) {
        (static_cast<C*>(obj)->*Method)(args...);
    }

private:
    TObject* FData = nullptr;
    Thunk FCode = nullptr;
};

using TNotifyEvent = TEvent<TObject*>;

} // namespace lumo
