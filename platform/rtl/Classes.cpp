#include "platform/rtl/Classes.h"

#include <algorithm>

#include "platform/rtl/Published.h"

namespace lumo {

const TClassInfo& TObject::StaticClass() {
    static const TClassInfo info{"TObject", nullptr, nullptr, {}, {}, {}};
    return info;
}

const TClassInfo& TPersistent::StaticClass() {
    static const TClassInfo info{"TPersistent", &TObject::StaticClass(), nullptr, {}, {}, {}};
    return info;
}

const TClassInfo& TComponent::StaticClass() {
    static const TPropInfo props[] = {
        published::Property<&TComponent::FName>::Make("Name"),
    };
    static const TClassInfo info{"TComponent", &TPersistent::StaticClass(), nullptr, props, {}, {}};
    return info;
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner == nullptr)
        return;
    try {
        AOwner->InsertComponent(this);
    } catch (...) {
        // A constructor that throws runs no destructor: take the half-built component back out
        // of the owner's list, or the owner would free it a second time.
        std::erase(AOwner->FComponents, this);
        FOwner = nullptr;
        throw;
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent->FOwner != nullptr)
        AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent->FOwner != this)
        return;
    Notification(AComponent, opRemove);
    auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it != FComponents.end())
        FComponents.erase(it);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        c->FOwner = nullptr; // freed by its owner: no removal notification
        TObject::Free(c);
    }
}

void TComponent::Notification(TComponent*, TOperation) {}

} // namespace lumo
