// The sprite's published properties as the form-definition reader reaches them: by name, with
// their declared defaults, through their setters, with their ranges, and handlers bound by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Published.h"
#include "sprite/DDSprite.h"
#include "sprite/DDSpriteRaw.h"

namespace lumo {

namespace {

// A property read as text, so that one table can hold every kind.
std::string Text(const TValue& v) {
    switch (v.kind) {
    case TValue::Kind::Integer:
        return std::to_string(v.Int);
    case TValue::Kind::Float: {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", v.Float);
        return text;
    }
    default:
        return v.Str;
    }
}

const TPropInfo& Prop(const char* name) {
    const TPropInfo* p = TDDSprite::StaticClass().FindProp(name);
    if (p == nullptr)
        throw std::runtime_error(std::string("no property ") + name);
    return *p;
}

bool Assign(TObject* obj, const char* name, const TValue& value, TObject* root = nullptr) {
    const TPropInfo& p = Prop(name);
    return p.Set(obj, p, value, root);
}

std::string Read(TObject* obj, const char* name) {
    return Text(Prop(name).Get(obj));
}

TEST(SpritePublished, EveryPropertyInOrderWithItsDefaultAndItsValueAfterConstruction) {
    const struct {
        const char* name;
        TPropKind kind;
        bool hasDefault;
        int64_t def;
        const char* afterConstruction;
    } table[] = {
        {"X", TPropKind::Integer, false, 0, "0"},
        {"Y", TPropKind::Integer, false, 0, "0"},
        {"W", TPropKind::Integer, true, 64, "64"},
        {"H", TPropKind::Integer, true, 64, "64"},
        {"VelocityX", TPropKind::Float, false, 0, "0"},
        {"VelocityY", TPropKind::Float, false, 0, "0"},
        {"AccelerationX", TPropKind::Float, false, 0, "0"},
        {"AccelerationY", TPropKind::Float, false, 0, "0"},
        {"AnimationInterval", TPropKind::Integer, true, 20, "20"},
        {"AnimationStart", TPropKind::Integer, false, 0, "0"},
        {"AnimationStop", TPropKind::Integer, false, 0, "0"},
        {"AnimationOffset", TPropKind::Integer, false, 0, "0"},
        {"OnGetFrameNumber", TPropKind::Event, false, 0, ""},
        {"OnCheckLimits", TPropKind::Event, false, 0, ""},
        {"AutoBounce", TPropKind::Boolean, true, 1, "True"},
        {"Visible", TPropKind::Boolean, true, 1, "True"},
        {"ZAnimationStepX", TPropKind::Integer, true, 64, "64"},
        {"ZAnimationStepY", TPropKind::Integer, true, 64, "64"},
        {"ZAnimationStartX", TPropKind::Integer, true, 0, "0"},
        {"ZAnimationStartY", TPropKind::Integer, true, 480, "480"},
        {"ZAnimationLine", TPropKind::Integer, true, 10, "10"},
        {"TimeCount", TPropKind::Integer, true, 0, "0"},
        {"TagX", TPropKind::Integer, true, 0, "0"},
        {"TagY", TPropKind::Integer, true, 0, "0"},
    };
    const TClassInfo& info = TDDSprite::StaticClass();
    // A stored form definition lists the sprite's own properties in this order.
    ASSERT_EQ(info.Props.size(), std::size(table));
    TDDSprite sprite(nullptr);
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(info.Props[i].Name, row.name);
        std::string lower = row.name, upper = row.name;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const TPropInfo* p = info.FindProp(lower);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(info.FindProp(upper), p);
        EXPECT_STREQ(p->Name, row.name);
        EXPECT_EQ(p->Kind, row.kind);
        EXPECT_EQ(p->HasDefault, row.hasDefault);
        if (row.hasDefault) {
            EXPECT_EQ(p->Default, row.def);
        }
        EXPECT_EQ(Text(p->Get(&sprite)), row.afterConstruction);
    }
    EXPECT_EQ(info.FindProp("Limits"), nullptr);
    EXPECT_NE(info.FindProp("Name"), nullptr);
}

TEST(SpritePublished, EveryDeclaredDefaultIsTheValueAfterConstruction) {
    TDDSprite sprite(nullptr);
    for (const TPropInfo& p : TDDSprite::StaticClass().Props) {
        if (!p.HasDefault)
            continue;
        SCOPED_TRACE(p.Name);
        const TValue v = p.Get(&sprite);
        if (p.Kind == TPropKind::Boolean)
            EXPECT_EQ(v.Str, p.Default != 0 ? "True" : "False");
        else
            EXPECT_EQ(v.Int, p.Default);
    }
}

// Records the accessor calls that arrive through the property table.
class TAccessorSpy : public TDDSprite {
public:
    using TDDSprite::TDDSprite;
    void SetX(int16_t Value) override {
        Calls.push_back("SetX " + std::to_string(Value));
        TDDSprite::SetX(Value);
    }
    int16_t GetY() override {
        Calls.push_back("GetY");
        return 1234;
    }
    void SetVelocityY(double Value) override {
        Calls.push_back("SetVelocityY " + testing::PrintToString(Value));
        TDDSprite::SetVelocityY(Value);
    }
    void SetVisible(bool Value) override {
        Calls.push_back(Value ? "SetVisible True" : "SetVisible False");
        TDDSprite::SetVisible(Value);
    }
    std::vector<std::string> Calls;
};

TEST(SpritePublished, AccessorPropertiesGoThroughTheVirtualAccessors) {
    TAccessorSpy sprite(nullptr);
    TDDSpriteRaw::SetX(sprite, 0x12345); // a fraction that SetX must clear
    EXPECT_TRUE(Assign(&sprite, "X", TValue::Integer(300)));
    EXPECT_EQ(TDDSpriteRaw::X(sprite), 300 * 65536);
    EXPECT_EQ(Read(&sprite, "Y"), "1234");
    EXPECT_TRUE(Assign(&sprite, "VelocityY", TValue::Integer(-2)));
    EXPECT_TRUE(Assign(&sprite, "Visible", TValue::Ident("False")));
    EXPECT_FALSE(sprite.Visible());
    EXPECT_EQ(sprite.Calls, (std::vector<std::string>{"SetX 300", "GetY", "SetVelocityY -2",
                                                      "SetVisible False"}));
    EXPECT_EQ(TDDSpriteRaw::VelocityY(sprite), -2 * 65536);
}

TEST(SpritePublished, ValuesAreConvertedOrRefusedLeavingThePropertyAlone) {
    const struct {
        const char* prop;
        TValue value;
        bool accepted;
        const char* readBack;
    } cases[] = {
        {"X", TValue::Integer(-32768), true, "-32768"},
        {"X", TValue::Integer(32768), false, "0"},
        {"W", TValue::Integer(32767), true, "32767"},
        {"W", TValue::Integer(40000), false, "64"},
        {"H", TValue::Integer(-32769), false, "64"},
        {"W", TValue::Real(32.0), false, "64"},
        {"AnimationInterval", TValue::Integer(0), true, "0"},
        {"AnimationInterval", TValue::Integer(2147483647), true, "2147483647"},
        {"AnimationInterval", TValue::Integer(-1), false, "20"},
        {"AnimationInterval", TValue::Integer(2147483648), false, "20"},
        {"AnimationStop", TValue::Integer(4294967295), false, "0"},
        {"TimeCount", TValue::Integer(-2147483648LL), true, "-2147483648"},
        {"TagX", TValue::Integer(2147483648), false, "0"},
        {"VelocityX", TValue::Integer(3), true, "3"},
        {"VelocityX", TValue::Real(0.1), true, "0.100006103515625"},
        {"AccelerationY", TValue::Real(-2.5), true, "-2.5"},
        {"VelocityX", TValue::Ident("True"), false, "0"},
        {"AutoBounce", TValue::Ident("False"), true, "False"},
        {"Visible", TValue::Ident("false"), true, "False"},
        {"Visible", TValue::Ident("True"), true, "True"},
        {"Visible", TValue::Ident("Yes"), false, "True"},
        {"AutoBounce", TValue::String("False"), false, "True"},
        {"OnCheckLimits", TValue::Ident("Anything"), false, ""}, // no root to bind to
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + " <- " + Text(c.value));
        TDDSprite sprite(nullptr);
        EXPECT_EQ(Assign(&sprite, c.prop, c.value), c.accepted);
        EXPECT_EQ(Read(&sprite, c.prop), c.readBack);
    }
}

TEST(SpritePublished, SetterFailureReachesTheCallerWithTheValueKept) {
    TDDSprite sprite(nullptr);
    sprite.SetVelocityX(1.5);
    EXPECT_THROW(Assign(&sprite, "VelocityX", TValue::Real(32768.0)), EInvalidOp);
    EXPECT_THROW(Assign(&sprite, "VelocityX", TValue::Real(std::nan(""))), EInvalidOp);
    EXPECT_EQ(TDDSpriteRaw::VelocityX(sprite), 98304);
}

// A form publishing handlers that a sprite's events bind to by name.
class TTestForm : public TComponent {
    LUMO_CLASS_INFO
public:
    using TComponent::TComponent;
    void SomeHandler(TDDSprite* Sprite, bool& DoDefaultProcessing) {
        LastSprite = Sprite;
        DoDefaultProcessing = true;
        ++CheckCalls;
    }
    void FrameHandler(TObject*, int32_t, int32_t, uint32_t& FrameNumber) { FrameNumber = 42; }
    void ClickHandler(TObject*) {}

    TDDSprite* LastSprite = nullptr;
    int CheckCalls = 0;
};

const TClassInfo& TTestForm::StaticClass() {
    static const TMethodInfo methods[] = {
        published::Handler<&TTestForm::SomeHandler>("SomeHandler"),
        published::Handler<&TTestForm::FrameHandler>("FrameHandler"),
        published::Handler<&TTestForm::ClickHandler>("ClickHandler"),
    };
    static const TClassInfo info{"TTestForm", &TComponent::StaticClass(), nullptr, {}, methods, {}};
    return info;
}

TEST(SpritePublished, HandlersBindByNameOnTheRootOnlyWithTheirOwnSignature) {
    const struct {
        const char* event;
        const char* handler;
        bool bound;
    } cases[] = {
        {"OnCheckLimits", "SomeHandler", true},     {"OnCheckLimits", "somehandler", true},
        {"OnCheckLimits", "FrameHandler", false},   {"OnCheckLimits", "ClickHandler", false},
        {"OnCheckLimits", "NoSuchHandler", false},  {"OnGetFrameNumber", "FrameHandler", true},
        {"OnGetFrameNumber", "SomeHandler", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " = " + c.handler);
        TTestForm form(nullptr);
        auto* sprite = new TDDSprite(&form);
        EXPECT_EQ(Assign(sprite, c.event, TValue::Ident(c.handler), &form), c.bound);
        EXPECT_EQ(Read(sprite, c.event).empty(), !c.bound);
    }
}

TEST(SpritePublished, BoundHandlerRunsOnTheFormForItsSprite) {
    TTestForm form(nullptr);
    auto* sprite = new TDDSprite(&form);
    ASSERT_TRUE(Assign(sprite, "OnCheckLimits", TValue::Ident("SomeHandler"), &form));
    ASSERT_TRUE(Assign(sprite, "OnGetFrameNumber", TValue::Ident("FrameHandler"), &form));
    EXPECT_EQ(sprite->OnCheckLimits().Data(), &form);

    sprite->Move(0);
    EXPECT_EQ(form.CheckCalls, 1);
    EXPECT_EQ(form.LastSprite, sprite);
    uint32_t frame = 0;
    sprite->GetFrameNumber(0, 0, frame);
    EXPECT_EQ(frame, 42u);

    // A refused binding leaves the previous one in place.
    EXPECT_FALSE(Assign(sprite, "OnCheckLimits", TValue::Ident("NoSuchHandler"), &form));
    sprite->Move(0);
    EXPECT_EQ(form.CheckCalls, 2);
}

} // namespace

} // namespace lumo
