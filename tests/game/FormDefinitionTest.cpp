// The game form as its definition builds it, before it is shown.
#include <map>
#include <string>

#include "sprite/DDSpriteRaw.h"
#include "tests/game/GameTestSupport.h"

namespace lumo {

namespace {

std::string Show(const TValue& v) {
    switch (v.kind) {
    case TValue::Kind::Integer:
        return std::to_string(v.Int);
    case TValue::Kind::Float:
        return std::to_string(v.Float);
    default:
        return v.Str;
    }
}

// Every published property of a sprite as text, by name.
std::map<std::string, std::string> PropertiesOf(TDDSprite* Sprite) {
    std::map<std::string, std::string> out;
    for (const TPropInfo& p : TDDSprite::StaticClass().Props)
        out[p.Name] = Show(p.Get(Sprite));
    return out;
}

struct TStoredSprite {
    const char* Name;
    std::map<std::string, std::string> Stored; // the values that differ from a new sprite's
};

// What the definition stores (only values that differ from the defaults show here).
const TStoredSprite kSprites[] = {
    {"DDSprite1",
     {{"X", "300"},
      {"Y", "355"},
      {"AccelerationY", std::to_string(2.0)},
      {"AutoBounce", "False"},
      {"OnCheckLimits", "(bound)"}}},
    {"DDSprite2", {{"AnimationStart", "19"}, {"AnimationStop", "19"}}},
    {"DDSprite3", {{"AnimationStart", "18"}, {"AnimationStop", "18"}}},
    {"DDSprite4", {{"AnimationStart", "19"}, {"AnimationStop", "19"}}},
    {"DDSprite5", {{"AnimationStart", "19"}, {"AnimationStop", "19"}}},
    {"DDSprite6", {{"AnimationStart", "18"}, {"AnimationStop", "18"}}},
    {"DDSprite7", {{"AnimationStart", "19"}, {"AnimationStop", "19"}}},
    {"DDSprite8", {{"AnimationStart", "17"}, {"AnimationStop", "17"}}},
};

template <class E> const void* CodeOf(const E& Event) {
    return reinterpret_cast<const void*>(Event.Code());
}
const void* HandlerCode(const TClassInfo& Class, const char* Name) {
    const TMethodInfo* m = Class.FindMethod(Name);
    return m != nullptr ? reinterpret_cast<const void*>(m->Code) : nullptr;
}

} // namespace

TEST_F(GameTest, DefinitionCreatesTheEightSpritesInOrderWithTheirStoredValues) {
    Create();
    TDDSprite* fresh = new TDDSprite(nullptr);
    const auto defaults = PropertiesOf(fresh);
    TObject::Free(fresh);

    TDDSprite* const fields[] = {Form->DDSprite1, Form->DDSprite2, Form->DDSprite3,
                                 Form->DDSprite4, Form->DDSprite5, Form->DDSprite6,
                                 Form->DDSprite7, Form->DDSprite8};
    ASSERT_EQ(Form->Sprites()->Count(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kSprites[i].Name);
        TDDSprite* s = Form->Sprites()->Items(i);
        EXPECT_EQ(s->Name(), kSprites[i].Name);
        EXPECT_EQ(fields[i], s) << "the field of that name is bound to it";
        EXPECT_EQ(s->Owner(), Form);
        auto expected = defaults;
        for (const auto& [name, value] : kSprites[i].Stored)
            expected[name] = value;
        EXPECT_EQ(PropertiesOf(s), expected);
        EXPECT_EQ(s->Limits.Left, 0);
        EXPECT_EQ(s->Limits.Top, 0);
        EXPECT_EQ(s->Limits.Right, 640);
        EXPECT_EQ(s->Limits.Bottom, 480);
    }
    // The exact stored values, beyond their text.
    EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Form->DDSprite1), 2 * 65536);
    EXPECT_EQ(TDDSpriteRaw::X(*Form->DDSprite1), 300 * 65536);
    EXPECT_EQ(TDDSpriteRaw::Y(*Form->DDSprite1), 355 * 65536);
    EXPECT_EQ(Form->DDSprite1->OnCheckLimits(),
              TCheckLimitsEvent::Bind<&TForm1::DDSprite1CheckLimits>(static_cast<TForm1*>(Form)));
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(Form->Sprites()->Items(i)->OnCheckLimits());
}

TEST_F(GameTest, DefinitionBindsTheGameHandlersAndKeepsTheHostsDestroyAndPaint) {
    Create();
    const TClassInfo& game = TForm1::StaticClass();
    const TClassInfo& host = TLumoform::StaticClass();
    struct TBinding {
        const char* Event;
        const void* Code;
        const TClassInfo* Owner;
        const char* Handler;
    };
    const TBinding bindings[] = {
        {"OnCreate", CodeOf(Form->OnCreate()), &game, "FormCreate"},
        {"OnShow", CodeOf(Form->OnShow()), &game, "FormShow"},
        {"OnKeyDown", CodeOf(Form->OnKeyDown()), &game, "FormKeyDown"},
        {"OnDestroy", CodeOf(Form->OnDestroy()), &host, "FormDestroy"},
        {"OnPaint", CodeOf(Form->OnPaint()), &host, "FormPaint"},
    };
    for (const TBinding& b : bindings) {
        SCOPED_TRACE(b.Event);
        ASSERT_NE(b.Code, nullptr);
        EXPECT_EQ(b.Code, HandlerCode(*b.Owner, b.Handler));
    }
    // The game's handlers replace the host's of the same name.
    EXPECT_NE(HandlerCode(game, "FormShow"), HandlerCode(host, "FormShow"));
    EXPECT_NE(HandlerCode(game, "FormKeyDown"), HandlerCode(host, "FormKeyDown"));
    EXPECT_EQ(Form->OnCreate().Data(), Form);
    EXPECT_EQ(Form->OnDestroy().Data(), Form);

    EXPECT_EQ(Form->Left(), 208);
    EXPECT_EQ(Form->Top(), 107);
    EXPECT_EQ(Form->Width(), 258);
    EXPECT_EQ(Form->Height(), 177);
    EXPECT_EQ(Form->Caption(), "Form1");
    EXPECT_EQ(Form->PixelsPerInch(), 96);
    EXPECT_EQ(Form->TextHeight(), 12);
    EXPECT_FALSE(Form->Icon()->Empty());

    // FormCreate ran: the host's part, then the game's image name.
    EXPECT_EQ(Form->ImageFile(), "back2.bmp");
    EXPECT_NE(Form->DirectDraw(), nullptr);
    EXPECT_EQ(Form->Score(), 0);
    EXPECT_EQ(Form->HighScore(), 0);
    EXPECT_EQ(Form->LastPlatform(), 0);
    EXPECT_EQ(Form->StandingOn(), 0);
    EXPECT_EQ(Form->StatsCanvas(), nullptr);
}

} // namespace lumo
