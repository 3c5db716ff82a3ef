#pragma once
/// \file
/// TObject, TPersistent and TComponent: the component model with ownership and insertion/removal
/// notifications.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TypeInfo.h"

#define LUMO_CLASS_INFO                                                                            \
public:                                                                                            \
    static const TClassInfo& StaticClass();                                                        \
    const TClassInfo& ClassType() const override {                                                 \
        return StaticClass();                                                                      \
    }                                                                                              \
                                                                                                   \
private:

namespace lumo {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClass();
    virtual const TClassInfo& ClassType() const { return StaticClass(); }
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

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
    LUMO_CLASS_INFO
public:
    /// Creation with an owner: the component is inserted into the owner, which is notified.
    explicit TComponent(TComponent* AOwner);
    /// The owner's removal notification when the component goes while the owner lives; the owned
    /// components are destroyed without notifications.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const {
        if (index < 0 || index >= ComponentCount())
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        return FComponents[static_cast<size_t>(index)];
    }
    TComponent* FindComponent(std::string_view name) const;
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

    /// Takes AComponent into this component's ownership and notifies with opInsert.
    void InsertComponent(TComponent* AComponent);
    /// Gives AComponent up and notifies with opRemove.
    void RemoveComponent(TComponent* AComponent);
    /// Frees every owned component, last first, without removal notifications.
    void DestroyComponents();

    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::string FName;
};

/// The framework's list of references. It owns only its storage.
template <class T> class TList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    T* Items(int index) const {
        if (index < 0 || index >= Count())
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        return FItems[static_cast<size_t>(index)];
    }
    T* operator[](int index) const { return Items(index); }
    int Add(T* item) {
        FItems.push_back(item);
        return Count() - 1;
    }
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
    void Clear() { FItems.clear(); }
    void Reserve(int n) { FItems.reserve(static_cast<size_t>(n)); }

private:
    std::vector<T*> FItems;
};

} // namespace lumo
