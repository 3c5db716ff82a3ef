// Ownership, insertion and removal notifications, and lookup by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"

namespace lumo {

namespace {

// What happened, in order, across owners and components; outlives all of them.
using TLog = std::vector<std::string>;

std::string Describe(const TComponent* c, TOperation op) {
    return std::string(op == opInsert ? "insert " : "remove ") +
           (c->Name().empty() ? "?" : c->Name());
}

// An owner that writes every notification it receives into a log.
class TLoggingOwner : public TComponent {
public:
    TLoggingOwner(TLog& log, std::string tag)
        : TComponent(nullptr), FLog(log), FTag(std::move(tag)) {}
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        FLog.push_back(FTag + ": " + Describe(AComponent, Operation));
        if (Operation == opInsert) {
            // The component is already ours when we hear of it.
            SeenOwnedOnInsert = AComponent->Owner() == this;
            if (ThrowOnInsert)
                throw std::runtime_error("refused");
        }
    }
    bool SeenOwnedOnInsert = false;
    bool ThrowOnInsert = false;

private:
    TLog& FLog;
    std::string FTag;
};

// A component that logs its constructor body and its destructor.
class TLoggedPart : public TComponent {
public:
    TLoggedPart(TComponent* AOwner, TLog& log, std::string name) : TComponent(AOwner), FLog(log) {
        FLog.push_back("constructed");
        SetName(std::move(name));
    }
    ~TLoggedPart() override { FLog.push_back("destroyed " + Name()); }

private:
    TLog& FLog;
};

TEST(Component, OwnerIsNotifiedBeforeTheConstructorBodyRuns) {
    TLog log;
    TLoggingOwner owner(log, "A");
    auto* part = new TLoggedPart(&owner, log, "Part1");
    EXPECT_EQ(log, (TLog{"A: insert ?", "constructed"}));
    EXPECT_TRUE(owner.SeenOwnedOnInsert);
    EXPECT_EQ(part->Owner(), &owner);
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), part);
}

TEST(Component, WithoutOwnerNobodyIsNotified) {
    TLog log;
    auto* part = new TLoggedPart(nullptr, log, "Loose");
    EXPECT_EQ(part->Owner(), nullptr);
    TObject::Free(part);
    EXPECT_EQ(log, (TLog{"constructed", "destroyed Loose"}));
}

TEST(Component, FreeingAComponentWhileItsOwnerLivesNotifiesRemoval) {
    TLog log;
    TLoggingOwner owner(log, "A");
    auto* first = new TLoggedPart(&owner, log, "First");
    auto* second = new TLoggedPart(&owner, log, "Second");
    log.clear();

    TObject::Free(first);
    EXPECT_EQ(log, (TLog{"destroyed First", "A: remove First"}));
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), second);
    EXPECT_EQ(owner.FindComponent("First"), nullptr);
}

TEST(Component, OwnerDestroyingItsComponentsSendsNoRemovalNotifications) {
    TLog log;
    TLoggingOwner owner(log, "A");
    new TLoggedPart(&owner, log, "First");
    auto* second = new TLoggedPart(&owner, log, "Second");
    new TLoggedPart(second, log, "Grandchild");
    log.clear();

    owner.DestroyComponents();
    // Every owned component (and what it owns in turn) is freed, and nobody hears of it.
    ASSERT_EQ(log.size(), 3u);
    for (const std::string& entry : log)
        EXPECT_EQ(entry.rfind("destroyed ", 0), 0u) << entry;
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, FreeingTheOwnerFreesItsComponentsSilently) {
    TLog log;
    auto* owner = new TLoggingOwner(log, "A");
    new TLoggedPart(owner, log, "First");
    new TLoggedPart(owner, log, "Second");
    log.clear();
    TObject::Free(owner);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (TLog{"destroyed First", "destroyed Second"}));
}

TEST(Component, InsertingIntoAnotherOwnerMovesTheComponent) {
    TLog log;
    TLoggingOwner a(log, "A");
    TLoggingOwner b(log, "B");
    auto* part = new TLoggedPart(&a, log, "Part");
    log.clear();

    b.InsertComponent(part);
    EXPECT_EQ(log, (TLog{"A: remove Part", "B: insert Part"}));
    EXPECT_EQ(part->Owner(), &b);
    EXPECT_EQ(a.ComponentCount(), 0);
    ASSERT_EQ(b.ComponentCount(), 1);
    EXPECT_EQ(b.FindComponent("part"), part);
    EXPECT_EQ(a.FindComponent("part"), nullptr);

    // Only the new owner hears of its end.
    log.clear();
    TObject::Free(part);
    EXPECT_EQ(log, (TLog{"destroyed Part", "B: remove Part"}));
}

TEST(Component, ReinsertingIntoTheSameOwnerMovesItToTheEnd) {
    TLog log;
    TLoggingOwner a(log, "A");
    auto* first = new TLoggedPart(&a, log, "First");
    auto* second = new TLoggedPart(&a, log, "Second");
    log.clear();
    a.InsertComponent(first);
    EXPECT_EQ(log, (TLog{"A: remove First", "A: insert First"}));
    ASSERT_EQ(a.ComponentCount(), 2);
    EXPECT_EQ(a.Components(0), second);
    EXPECT_EQ(a.Components(1), first);
}

TEST(Component, RemoveComponentReleasesOwnershipOnlyForTheOwner) {
    TLog log;
    TLoggingOwner a(log, "A");
    TLoggingOwner b(log, "B");
    auto* part = new TLoggedPart(&a, log, "Part");
    log.clear();

    b.RemoveComponent(part); // not b's: nothing happens
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(part->Owner(), &a);

    a.RemoveComponent(part);
    EXPECT_EQ(log, (TLog{"A: remove Part"}));
    EXPECT_EQ(part->Owner(), nullptr);
    EXPECT_EQ(a.ComponentCount(), 0);

    // No longer owned: freeing it tells nobody.
    log.clear();
    TObject::Free(part);
    EXPECT_EQ(log, (TLog{"destroyed Part"}));
}

TEST(Component, ConstructionRefusedByTheOwnerLeavesNothingBehind) {
    TLog log;
    auto* owner = new TLoggingOwner(log, "A");
    owner->ThrowOnInsert = true;
    EXPECT_THROW(new TComponent(owner), std::runtime_error);
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_THROW(new TLoggedPart(owner, log, "Part"), std::runtime_error);
    EXPECT_EQ(owner->ComponentCount(), 0);
    // The owner must not free the half-built components a second time.
    TObject::Free(owner);
}

TEST(Component, FindComponentMatchesNamesWithoutCase) {
    TLog log;
    TLoggingOwner owner(log, "A");
    auto* sprite1 = new TLoggedPart(&owner, log, "DDSprite1");
    auto* sprite2 = new TLoggedPart(&owner, log, "DDSprite2");
    new TLoggedPart(&owner, log, "");

    const struct {
        const char* name;
        TComponent* expected;
    } cases[] = {
        {"DDSprite1", sprite1}, {"ddsprite1", sprite1},  {"DDSPRITE2", sprite2},
        {"DDSprite", nullptr},  {"DDSprite12", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(owner.FindComponent(c.name), c.expected) << '"' << c.name << '"';

    // Only direct components are found.
    new TLoggedPart(sprite1, log, "Inner");
    EXPECT_EQ(owner.FindComponent("Inner"), nullptr);
    EXPECT_NE(sprite1->FindComponent("Inner"), nullptr);
}

} // namespace

} // namespace lumo
