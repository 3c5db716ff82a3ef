// Published properties and handlers reached by name, as the form-definition reader uses them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Published.h"

namespace lumo {

namespace {

using TPingEvent = TEvent<TObject*, int&>;

// A small component with one property of each kind that the reader assigns.
class TGadget : public TComponent {
    LUMO_CLASS_INFO
public:
    using TComponent::TComponent;
    virtual void SetLevel(int16_t Value) {
        FLevel = Value;
        ++LevelWrites;
    }
    int16_t Level() { return FLevel; }

    int16_t FLevel = 0;
    uint32_t FCount = 0;
    bool FEnabled = false;
    double FRatio = 0.0;
    std::string FCaption;
    TPingEvent FOnPing;
    int LevelWrites = 0;
};

const TClassInfo& TGadget::StaticClass() {
    using published::Property;
    static const TPropInfo props[] = {
        Property<&TGadget::Level, &TGadget::SetLevel>::Make("Level"),
        Property<&TGadget::FCount>::Make("Count", 3, {}, 0, 1000),
        Property<&TGadget::FEnabled>::Make("Enabled", 1),
        Property<&TGadget::FRatio>::Make("Ratio"),
        Property<&TGadget::FCaption>::Make("Caption"),
        Property<&TGadget::FOnPing>::Make("OnPing"),
    };
    static const TClassInfo info{"TGadget", &TComponent::StaticClass(), nullptr, props, {}, {}};
    return info;
}

// The form whose published handlers events bind to.
class THostForm : public TComponent {
    LUMO_CLASS_INFO
public:
    using TComponent::TComponent;
    void GadgetPing(TObject* Sender, int& Value) {
        LastSender = Sender;
        Value += 100;
    }
    void GadgetClick(TObject*) {}
    TObject* LastSender = nullptr;
};

const TClassInfo& THostForm::StaticClass() {
    static const TMethodInfo methods[] = {
        published::Handler<&THostForm::GadgetPing>("GadgetPing"),
        published::Handler<&THostForm::GadgetClick>("GadgetClick"),
    };
    static const TClassInfo info{"THostForm", &TComponent::StaticClass(), nullptr, {}, methods, {}};
    return info;
}

bool Assign(TObject* obj, const char* name, const TValue& value, TObject* root = nullptr) {
    const TPropInfo* p = obj->ClassType().FindProp(name);
    if (p == nullptr)
        ADD_FAILURE() << "no property " << name;
    return p != nullptr && p->Set(obj, *p, value, root);
}

TEST(Published, PropertiesAreFoundWithoutCaseAndThroughTheParents) {
    const TClassInfo& info = TGadget::StaticClass();
    for (const char* name : {"Level", "level", "LEVEL", "oNpInG"})
        EXPECT_NE(info.FindProp(name), nullptr) << name;
    const TPropInfo* p = info.FindProp("name");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->Name, "Name");
    EXPECT_EQ(info.FindProp("Levels"), nullptr);
    EXPECT_EQ(info.FindProp(""), nullptr);

    EXPECT_TRUE(info.InheritsFrom(&TComponent::StaticClass()));
    EXPECT_FALSE(TComponent::StaticClass().InheritsFrom(&info));
    TGadget gadget(nullptr);
    EXPECT_TRUE(gadget.InheritsFrom(TPersistent::StaticClass()));
}

TEST(Published, KindsAndDefaultsComeFromTheDeclarations) {
    const TClassInfo& info = TGadget::StaticClass();
    const struct {
        const char* name;
        TPropKind kind;
        bool hasDefault;
        int64_t def;
    } cases[] = {
        {"Level", TPropKind::Integer, false, 0},  {"Count", TPropKind::Integer, true, 3},
        {"Enabled", TPropKind::Boolean, true, 1}, {"Ratio", TPropKind::Float, false, 0},
        {"Caption", TPropKind::String, false, 0}, {"OnPing", TPropKind::Event, false, 0},
    };
    for (const auto& c : cases) {
        const TPropInfo* p = info.FindProp(c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->Kind, c.kind) << c.name;
        EXPECT_EQ(p->HasDefault, c.hasDefault) << c.name;
        if (c.hasDefault) {
            EXPECT_EQ(p->Default, c.def) << c.name;
        }
    }
}

TEST(Published, ValuesAreConvertedOrRefused) {
    const struct {
        const char* prop;
        TValue value;
        bool accepted;
        const char* readBack; // what the property reads afterwards
    } cases[] = {
        {"Level", TValue::Integer(-32768), true, "-32768"},
        {"Level", TValue::Integer(32767), true, "32767"},
        {"Level", TValue::Integer(32768), false, "0"},
        {"Level", TValue::Real(1.0), false, "0"},
        {"Count", TValue::Integer(1000), true, "1000"},
        {"Count", TValue::Integer(1001), false, "3"},
        {"Count", TValue::Integer(-1), false, "3"},
        {"Count", TValue::Ident("True"), false, "3"},
        {"Enabled", TValue::Ident("False"), true, "False"},
        {"Enabled", TValue::Ident("false"), true, "False"},
        {"Enabled", TValue::Ident("Maybe"), false, "True"},
        {"Enabled", TValue::String("False"), false, "True"},
        {"Ratio", TValue::Real(0.25), true, "0.25"},
        {"Ratio", TValue::Integer(-3), true, "-3"},
        {"Ratio", TValue::String("1"), false, "0"},
        {"Caption", TValue::String("Hello"), true, "Hello"},
        {"Caption", TValue::Integer(1), false, ""},
        {"Name", TValue::String("Gadget1"), true, "Gadget1"},
    };
    for (const auto& c : cases) {
        TGadget gadget(nullptr);
        gadget.FCount = 3;
        gadget.FEnabled = true;
        const TPropInfo* p = gadget.ClassType().FindProp(c.prop);
        ASSERT_NE(p, nullptr) << c.prop;
        EXPECT_EQ(p->Set(&gadget, *p, c.value, nullptr), c.accepted) << c.prop << " " << c.readBack;
        const TValue got = p->Get(&gadget);
        std::string text = got.Str;
        if (got.kind == TValue::Kind::Integer)
            text = std::to_string(got.Int);
        else if (got.kind == TValue::Kind::Float)
            text = testing::PrintToString(got.Float);
        EXPECT_EQ(text, c.readBack) << c.prop;
    }
}

TEST(Published, SetterPropertiesGoThroughTheVirtualSetter) {
    struct TCountingGadget : TGadget {
        using TGadget::TGadget;
        void SetLevel(int16_t Value) override {
            Overridden = Value;
            TGadget::SetLevel(Value);
        }
        int Overridden = -1;
    } gadget(nullptr);
    EXPECT_TRUE(Assign(&gadget, "Level", TValue::Integer(300)));
    EXPECT_EQ(gadget.Overridden, 300);
    EXPECT_EQ(gadget.FLevel, 300);
    EXPECT_FALSE(Assign(&gadget, "Level", TValue::Integer(40000)));
    EXPECT_EQ(gadget.LevelWrites, 1);
}

TEST(Published, HandlersBindByNameOnTheRootWhenTheSignatureMatches) {
    THostForm form(nullptr);
    const struct {
        TValue value;
        TObject* root;
        bool bound;
    } cases[] = {
        {TValue::Ident("GadgetPing"), &form, true},
        {TValue::Ident("gadgetping"), &form, true},
        {TValue::Ident("GadgetClick"), &form, false}, // another signature
        {TValue::Ident("NoSuchHandler"), &form, false},
        {TValue::Ident("GadgetPing"), nullptr, false}, // nothing to bind to
        {TValue::String("GadgetPing"), &form, false},
    };
    for (const auto& c : cases) {
        TGadget gadget(nullptr);
        EXPECT_EQ(Assign(&gadget, "OnPing", c.value, c.root), c.bound) << c.value.Str;
        EXPECT_EQ(static_cast<bool>(gadget.FOnPing), c.bound) << c.value.Str;
        if (gadget.FOnPing) {
            int value = 1;
            gadget.FOnPing(&gadget, value);
            EXPECT_EQ(value, 101);
            EXPECT_EQ(form.LastSender, &gadget);
        }
    }
}

TEST(Published, HandlerLookupIsWithoutCaseAndUnknownNamesAreNull) {
    const TClassInfo& info = THostForm::StaticClass();
    EXPECT_NE(info.FindMethod("GADGETCLICK"), nullptr);
    EXPECT_EQ(info.FindMethod("Gadget"), nullptr);
    EXPECT_EQ(TComponent::StaticClass().FindMethod("GadgetPing"), nullptr);
}

} // namespace

} // namespace lumo
