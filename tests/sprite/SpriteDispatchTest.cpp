// A subclass that overrides the sprite's operations sees every call that the sprite itself makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "sprite/DDSprite.h"
#include "sprite/DDSpriteRaw.h"

namespace lumo {

namespace {

constexpr TRect kScreen = Rect(0, 0, 640, 480);

// Logs every overridden call; GetX and GetVelocityX can be made to answer from a script.
class TSpySprite : public TDDSprite {
public:
    using TDDSprite::TDDSprite;

    int16_t GetX() override {
        Log.push_back("GetX");
        if (!ScriptedX.empty()) {
            const int16_t v = ScriptedX.front();
            ScriptedX.pop_front();
            return v;
        }
        return TDDSprite::GetX();
    }
    void SetX(int16_t Value) override {
        Log.push_back("SetX " + std::to_string(Value));
        TDDSprite::SetX(Value);
    }
    int16_t GetY() override {
        Log.push_back("GetY");
        return TDDSprite::GetY();
    }
    void SetY(int16_t Value) override {
        Log.push_back("SetY " + std::to_string(Value));
        TDDSprite::SetY(Value);
    }
    double GetVelocityX() override {
        Log.push_back("GetVelocityX");
        return FakeVelocityX != 0.0 ? FakeVelocityX : TDDSprite::GetVelocityX();
    }
    void SetVelocityX(double Value) override {
        Log.push_back("SetVelocityX " + testing::PrintToString(Value));
        TDDSprite::SetVelocityX(Value);
    }
    double GetVelocityY() override {
        Log.push_back("GetVelocityY");
        return TDDSprite::GetVelocityY();
    }
    void SetVelocityY(double Value) override {
        Log.push_back("SetVelocityY " + testing::PrintToString(Value));
        TDDSprite::SetVelocityY(Value);
    }
    void Bounce() override {
        Log.push_back("Bounce");
        if (PassBounce)
            TDDSprite::Bounce();
    }
    void CheckLimits() override {
        Log.push_back("CheckLimits");
        if (PassCheckLimits)
            TDDSprite::CheckLimits();
    }

    std::vector<std::string> Log;
    std::deque<int16_t> ScriptedX;
    double FakeVelocityX = 0.0;
    bool PassBounce = true;
    bool PassCheckLimits = true;
};

TEST(SpriteDispatch, MoveEndsInTheOverriddenCheckLimits) {
    TSpySprite sprite(nullptr);
    sprite.Limits = kScreen;
    sprite.PassCheckLimits = false;
    TDDSpriteRaw::SetX(sprite, -50 * 65536); // would be clamped by the base
    sprite.Move(10);
    EXPECT_EQ(sprite.Log, std::vector<std::string>{"CheckLimits"});
    EXPECT_EQ(TDDSpriteRaw::X(sprite), -50 * 65536);
}

TEST(SpriteDispatch, CheckLimitsAsksTheOverriddenAccessorsAfreshForEachTest) {
    TSpySprite sprite(nullptr);
    sprite.Limits = kScreen;
    sprite.SetAutoBounce(false);
    sprite.SetX(100);
    sprite.SetY(100);
    // The left test reads 10 (fine), the right test reads 600 (too far right).
    sprite.ScriptedX = {10, 600};
    sprite.Log.clear();
    sprite.CheckLimits();
    EXPECT_EQ(sprite.Log, (std::vector<std::string>{"CheckLimits", "GetX", "GetX", "SetX 575",
                                                    "GetY", "GetY"}));
    EXPECT_EQ(sprite.GetX(), 575);
}

TEST(SpriteDispatch, ClampIsFollowedByTheOverriddenBounce) {
    TSpySprite sprite(nullptr);
    sprite.Limits = kScreen;
    sprite.SetX(-4);
    sprite.SetY(100);
    sprite.SetVelocityX(-1.0);
    sprite.Log.clear();
    sprite.CheckLimits();
    EXPECT_EQ(sprite.Log,
              (std::vector<std::string>{"CheckLimits", "GetX", "SetX 0", "GetY", "GetY", "Bounce",
                                        "GetX", "GetVelocityX", "SetVelocityX 1", "GetY", "GetY"}));
}

TEST(SpriteDispatch, AutoBounceCallsBounceEvenWithEmptyLimits) {
    for (bool autoBounce : {true, false}) {
        TSpySprite sprite(nullptr);
        sprite.SetAutoBounce(autoBounce);
        sprite.CheckLimits();
        const bool bounced =
            std::find(sprite.Log.begin(), sprite.Log.end(), "Bounce") != sprite.Log.end();
        EXPECT_EQ(bounced, autoBounce);
        // Nothing is read for an empty rectangle.
        EXPECT_EQ(sprite.Log.size(), autoBounce ? 2u : 1u);
    }
}

TEST(SpriteDispatch, BounceTurnsWhatTheOverriddenGetterReports) {
    TSpySprite sprite(nullptr);
    sprite.Limits = kScreen;
    sprite.SetX(0);
    sprite.SetY(200);
    sprite.FakeVelocityX = -2.5; // the stored velocity is 0
    sprite.Log.clear();
    sprite.Bounce();
    EXPECT_EQ(TDDSpriteRaw::VelocityX(sprite), 163840);
    ASSERT_GE(sprite.Log.size(), 4u);
    EXPECT_EQ(sprite.Log[1], "GetX");
    EXPECT_EQ(sprite.Log[2], "GetVelocityX");
    EXPECT_EQ(sprite.Log[3], "SetVelocityX 2.5");
}

TEST(SpriteDispatch, HandlerDrivenSpriteStillUsesTheOverrides) {
    struct THandler : TObject {
        void Check(TDDSprite* Sprite, bool& DoDefaultProcessing) {
            Sprite->SetY(-3); // virtual: the spy logs it
            DoDefaultProcessing = true;
        }
    } handler;
    TSpySprite sprite(nullptr);
    sprite.Limits = kScreen;
    sprite.SetX(100);
    sprite.PassBounce = false;
    sprite.SetOnCheckLimits(TCheckLimitsEvent::Bind<&THandler::Check>(&handler));
    sprite.Log.clear();
    sprite.Move(0);
    EXPECT_EQ(sprite.Log, (std::vector<std::string>{"CheckLimits", "SetY -3", "GetX", "GetX",
                                                    "GetY", "SetY 0", "Bounce"}));
}

} // namespace

} // namespace lumo
