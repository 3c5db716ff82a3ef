// A sprite's construction and destruction as its owner sees them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "sprite/DDSprite.h"
#include "sprite/DDSpriteRaw.h"

namespace lumo {

namespace {

// What the owner saw of a sprite at the moment it was told of it.
struct TSnapshot {
    TOperation Operation;
    bool Visible, AutoBounce;
    int W, H;
    int32_t RawX, RawVelocityX;
    uint32_t AnimationInterval;
    int32_t ZAnimationStepX, ZAnimationStartY, ZAnimationLine;
    TRect Limits;
};

// Does what the frame host's form does on insertion (fills empty limits), and records.
class TWatchingOwner : public TComponent {
public:
    explicit TWatchingOwner(std::vector<TSnapshot>& log) : TComponent(nullptr), FLog(log) {}
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (!AComponent->InheritsFrom(TDDSprite::StaticClass()))
            return;
        auto* s = static_cast<TDDSprite*>(AComponent);
        FLog.push_back({Operation, s->Visible(), s->AutoBounce(), s->W(), s->H(),
                        TDDSpriteRaw::X(*s), TDDSpriteRaw::VelocityX(*s), s->AnimationInterval(),
                        s->ZAnimationStepX(), s->ZAnimationStartY(), s->ZAnimationLine(),
                        s->Limits});
        if (Operation == opInsert) {
            if (ThrowOnInsert)
                throw std::runtime_error("refused");
            if (IsRectEmpty(s->Limits))
                s->Limits = LimitsToGive;
        }
    }
    TRect LimitsToGive = Rect(0, 0, 640, 480);
    bool ThrowOnInsert = false;

private:
    std::vector<TSnapshot>& FLog;
};

void ExpectDefaults(TDDSprite& s) {
    EXPECT_TRUE(s.Visible());
    EXPECT_TRUE(s.AutoBounce());
    EXPECT_EQ(s.W(), 64);
    EXPECT_EQ(s.H(), 64);
    EXPECT_EQ(s.AnimationInterval(), 20u);
    EXPECT_EQ(s.ZAnimationStepX(), 64);
    EXPECT_EQ(s.ZAnimationStepY(), 64);
    EXPECT_EQ(s.ZAnimationStartX(), 0);
    EXPECT_EQ(s.ZAnimationStartY(), 480);
    EXPECT_EQ(s.ZAnimationLine(), 10);
    EXPECT_EQ(s.TimeCount(), 0);
    for (int32_t raw : {TDDSpriteRaw::X(s), TDDSpriteRaw::Y(s), TDDSpriteRaw::VelocityX(s),
                        TDDSpriteRaw::VelocityY(s), TDDSpriteRaw::AccelerationX(s),
                        TDDSpriteRaw::AccelerationY(s), s.TagX(), s.TagY()})
        EXPECT_EQ(raw, 0);
    for (uint32_t v : {s.AnimationStart(), s.AnimationStop(), s.AnimationOffset()})
        EXPECT_EQ(v, 0u);
    EXPECT_FALSE(s.OnGetFrameNumber());
    EXPECT_FALSE(s.OnCheckLimits());
}

TEST(SpriteLifecycle, OwnerHearsOfTheSpriteBeforeItsDefaultsAreSet) {
    std::vector<TSnapshot> log;
    TWatchingOwner owner(log);
    owner.LimitsToGive = Rect(10, 20, 300, 200);
    auto* sprite = new TDDSprite(&owner);

    ASSERT_EQ(log.size(), 1u);
    const TSnapshot& seen = log[0];
    EXPECT_EQ(seen.Operation, opInsert);
    EXPECT_FALSE(seen.Visible);
    EXPECT_FALSE(seen.AutoBounce);
    EXPECT_EQ(seen.W, 0);
    EXPECT_EQ(seen.H, 0);
    EXPECT_EQ(seen.AnimationInterval, 0u);
    EXPECT_EQ(seen.ZAnimationStepX, 0);
    EXPECT_EQ(seen.ZAnimationStartY, 0);
    EXPECT_EQ(seen.ZAnimationLine, 0);
    EXPECT_EQ(seen.Limits, TRect{});

    // What the owner wrote survives the constructor, which sets everything else.
    EXPECT_EQ(sprite->Limits, Rect(10, 20, 300, 200));
    ExpectDefaults(*sprite);
    EXPECT_EQ(sprite->Owner(), &owner);
}

TEST(SpriteLifecycle, WithoutOwnerLimitsStayEmpty) {
    TDDSprite sprite(nullptr);
    ExpectDefaults(sprite);
    EXPECT_EQ(sprite.Limits, TRect{});
    EXPECT_TRUE(IsRectEmpty(sprite.Limits));
}

TEST(SpriteLifecycle, CreatedByClassLikeTheReaderDoes) {
    std::vector<TSnapshot> log;
    TWatchingOwner owner(log);
    TComponent* c = TDDSprite::StaticClass().Create(&owner);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->InheritsFrom(TDDSprite::StaticClass()));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(static_cast<TDDSprite*>(c)->Limits, Rect(0, 0, 640, 480));
    ExpectDefaults(*static_cast<TDDSprite*>(c));
}

// Tells whether SetVisible reached the override, which is where a subclass would act on it.
class THidingSprite : public TDDSprite {
public:
    THidingSprite(TComponent* AOwner, std::vector<bool>& calls)
        : TDDSprite(AOwner), FCalls(calls) {}
    void SetVisible(bool Value) override {
        FCalls.push_back(Value);
        TDDSprite::SetVisible(Value);
    }

private:
    std::vector<bool>& FCalls;
};

TEST(SpriteLifecycle, DestroyedSpriteIsHiddenBeforeItsOwnerHearsOfTheRemoval) {
    enum class How { Free, Delete };
    for (How how : {How::Free, How::Delete}) {
        SCOPED_TRACE(how == How::Free ? "Free" : "delete");
        std::vector<TSnapshot> log;
        TWatchingOwner owner(log);
        auto* keep = new TDDSprite(&owner);
        auto* sprite = new TDDSprite(&owner);
        ASSERT_TRUE(sprite->Visible());
        log.clear();

        if (how == How::Free)
            TObject::Free(sprite);
        else
            delete sprite;
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Operation, opRemove);
        EXPECT_FALSE(log[0].Visible);
        ASSERT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.Components(0), keep);
    }
}

TEST(SpriteLifecycle, FreeHidesThroughTheOverriddenSetVisible) {
    std::vector<TSnapshot> log;
    std::vector<bool> calls;
    TWatchingOwner owner(log);
    auto* sprite = new THidingSprite(&owner, calls);
    TObject::Free(sprite);
    EXPECT_EQ(calls, std::vector<bool>{false});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_FALSE(log[1].Visible);
}

TEST(SpriteLifecycle, OwnerDestroyingItsSpritesHearsNothing) {
    std::vector<TSnapshot> log;
    TWatchingOwner owner(log);
    new TDDSprite(&owner);
    new TDDSprite(&owner);
    log.clear();
    owner.DestroyComponents();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(SpriteLifecycle, ConstructionRefusedByTheOwnerLeavesNothingOwned) {
    std::vector<TSnapshot> log;
    auto* owner = new TWatchingOwner(log);
    owner->ThrowOnInsert = true;
    EXPECT_THROW(new TDDSprite(owner), std::runtime_error);
    EXPECT_EQ(owner->ComponentCount(), 0);
    TObject::Free(owner);
}

} // namespace

} // namespace lumo
