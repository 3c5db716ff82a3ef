#pragma once
/// \file
/// TObject, TPersistent and TComponent: the component model with ownership and insertion/removal
/// notifications.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TypeInfo.h"

/// Put first in a class under TObject: declares the class's own StaticClass and the ClassType
/// override that returns it (the TClassInfo itself is defined beside the published tables).
#define LUMO_CLASS_INFO                                                                            \
public:                                                                                            \
    static const ::lumo::TClassInfo& StaticClass();                                                \
    const ::lumo::TClassInfo& ClassType() const override {                                         \
        return StaticClass();                                                                      \
    }                                                                                              \
                                                                                                   \
private:

namespace lumo {

/// Root of every class with run-time class information: not copyable, destroyed through Free.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    /// The class information of this very class (LUMO_CLASS_INFO declares it in each subclass).
    static const TClassInfo& StaticClass();
    /// The class information of the object's actual class.
    virtual const TClassInfo& ClassType() const { return StaticClass(); }
    /// True when the object's class is info's class or derives from it.
    bool InheritsFrom(const TClassInfo& info) const { return ClassType().InheritsFrom(&info); }

    /// Runs before the destructors: a class that must act on the whole object while it is being
    /// destroyed (a form firing OnDestroy) does it here.
    virtual void BeforeDestruction() {}
    /// Destroys the object the way the framework does: BeforeDestruction, then delete. Null is
    /// fine.
    static void Free(TObject* obj) {
        if (obj != nullptr) {
            obj->BeforeDestruction();
            delete obj;
        }
    }
};

class TPersistent : public TObject {
    LUMO_CLASS_INFO
};

/// What Notification reports: a component entered (opInsert) or left (opRemove) an owner.
enum TOperation { opInsert, opRemove };

/// A named object that owns other components and frees them when it is destroyed.
class TComponent : public TPersistent {
    LUMO_CLASS_INFO
public:
    /// Creation with an owner: the component is inserted into the owner, which is notified.
    explicit TComponent(TComponent* AOwner);
    /// The owner's removal notification when the component goes while the owner lives; the owned
    /// components are destroyed without notifications.
    ~TComponent() override;

    /// The component that owns and will free this one; null for a root.
    TComponent* Owner() const { return FOwner; }
    /// How many components this one owns.
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    /// The owned component at index, in insertion order; EListError outside 0..ComponentCount-1.
    TComponent* Components(int index) const {
        if (index < 0 || index >= ComponentCount())
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        return FComponents[static_cast<size_t>(index)];
    }
    /// The owned component of that name, compared without case; null when none (or name is
    /// empty).
    TComponent* FindComponent(std::string_view name) const;
    /// The name a form definition gave the component; empty when it has none.
    const std::string& Name() const { return FName; }
    /// Renames the component; nothing else is checked or told.
    void SetName(std::string name) { FName = std::move(name); }

    /// Takes AComponent into this component's ownership and notifies with opInsert.
    void InsertComponent(TComponent* AComponent);
    /// Gives AComponent up and notifies with opRemove.
    void RemoveComponent(TComponent* AComponent);
    /// Frees every owned component, last first, without removal notifications.
    void DestroyComponents();

    /// Told when AComponent is inserted into or removed from this owner; does nothing here, a
    /// subclass overrides it to drop references it holds to a leaving component.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::string FName;
};

/// The framework's list of references. It owns only its storage.
template <class T> class TList {
public:
    /// How many references the list holds.
    int Count() const { return static_cast<int>(FItems.size()); }
    /// The reference at index; EListError outside 0..Count-1.
    T* Items(int index) const {
        if (index < 0 || index >= Count())
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        return FItems[static_cast<size_t>(index)];
    }
    /// Items(index), checked the same way.
    T* operator[](int index) const { return Items(index); }
    /// Appends item (null and repeats allowed); returns its index.
    int Add(T* item) {
        FItems.push_back(item);
        return Count() - 1;
    }
    /// Index of the first occurrence of item, or -1.
    int IndexOf(const T* item) const {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == item)
                return static_cast<int>(i);
        return -1;
    }
    /// Removes the first occurrence; returns its index or -1.
    int Remove(const T* item) {
        int i = IndexOf(item);
        if (i >= 0)
            FItems.erase(FItems.begin() + i);
        return i;
    }
    /// Forgets every reference; the objects themselves are untouched.
    void Clear() { FItems.clear(); }
    /// Makes room for n references so that adding up to n allocates nothing.
    void Reserve(int n) { FItems.reserve(static_cast<size_t>(n)); }

private:
    std::vector<T*> FItems;
};

} // namespace lumo
