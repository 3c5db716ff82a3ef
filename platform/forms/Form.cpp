#include "platform/forms/Form.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormReader.h"
#include "platform/rtl/Published.h"

namespace lumo {

namespace {

// Every live form, for finding the target of a message by its window handle.
std::vector<TForm*>& LiveForms() {
    static std::vector<TForm*> forms;
    return forms;
}

bool SetIconData(TObject* obj, const TPropInfo&, const TValue& v, TObject*) {
    if (v.kind != TValue::Kind::Binary)
        return false;
    static_cast<TIcon*>(obj)->SetData(v.Str);
    return true;
}

TValue GetIconData(TObject* obj) {
    TValue v;
    v.kind = TValue::Kind::Binary;
    v.Str = static_cast<TIcon*>(obj)->Data();
    return v;
}

TPropInfo IconDataProp() {
    TPropInfo p{};
    p.Name = "Data";
    p.Kind = TPropKind::Binary;
    p.Set = &SetIconData;
    p.Get = &GetIconData;
    return p;
}

} // namespace

const TClassInfo& TIcon::StaticClass() {
    static const TPropInfo props[] = {IconDataProp()};
    static const TClassInfo info{"TIcon", &TPersistent::StaticClass(), nullptr, props, {}, {}};
    return info;
}

const TClassInfo& TForm::StaticClass() {
    using published::Property;
    using F = TForm;
    // A colour may be written as a 32-bit hex value ($FF000008 for a system colour).
    constexpr int64_t kColorMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kColorMax = std::numeric_limits<uint32_t>::max();
    static const TPropInfo props[] = {
        Property<&F::FLeft>::Make("Left"),
        Property<&F::FTop>::Make("Top"),
        Property<&F::FWidth>::Make("Width"),
        Property<&F::FHeight>::Make("Height"),
        Property<&F::Caption, &F::SetCaption>::Make("Caption"),
        Property<&F::FColor>::Make("Color", clBtnFace, ColorIdents, kColorMin, kColorMax),
        Property<&F::Font>::Make("Font"),
        Property<&F::Icon>::Make("Icon"),
        Property<&F::FBorderStyle>::Make("BorderStyle", bsSizeable, BorderStyleIdentTable, bsNone,
                                         bsSizeToolWin),
        Property<&F::FCursor>::Make("Cursor", crDefault, CursorIdentTable),
        Property<&F::FPixelsPerInch>::Make("PixelsPerInch"),
        Property<&F::FTextHeight>::Make("TextHeight"),
        Property<&F::Visible, &F::SetVisible>::Make("Visible", 0),
        Property<&F::FKeyPreview>::Make("KeyPreview", 0),
        Property<&F::FOnCreate>::Make("OnCreate"),
        Property<&F::FOnDestroy>::Make("OnDestroy"),
        Property<&F::FOnShow>::Make("OnShow"),
        Property<&F::FOnKeyDown>::Make("OnKeyDown"),
        Property<&F::FOnKeyUp>::Make("OnKeyUp"),
        Property<&F::FOnPaint>::Make("OnPaint"),
    };
    static const TClassInfo info{"TForm", &TComponent::StaticClass(), nullptr, props, {}, {}};
    return info;
}

TForm::TForm(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FIcon(std::make_unique<TIcon>()) {
    LiveForms().push_back(this);
}

TForm::~TForm() {
    auto& forms = LiveForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Application != nullptr)
        Application->FormDestroyed(this);
}

template <class Fn> void TForm::Guarded(Fn&& f) {
    try {
        f();
    } catch (...) {
        if (Application != nullptr)
            Application->HandleCurrentException(this);
    }
}

void TForm::AfterConstruction() {
    ReadFormDefinitions();
    Guarded([this] { DoCreate(); });
    UpdateShowing();
}

void TForm::ReadFormDefinitions() {
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = &ClassType(); c != nullptr && c != &TForm::StaticClass();
         c = c->Parent)
        if (c->FormDefinition != nullptr)
            chain.push_back(c);
    struct LoadingScope {
        bool& flag;
        explicit LoadingScope(bool& f) : flag(f) { flag = true; }
        ~LoadingScope() { flag = false; }
    } scope(FLoading);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TClassInfo& c = **it;
        const std::string file =
            c.FormDefinitionName != nullptr ? c.FormDefinitionName : std::string(c.Name) + ".dfm";
        ReadFormDefinition(*this, c, c.FormDefinition, file);
    }
}

void TForm::BeforeDestruction() {
    FVisible = false;
    FShown = false;
    Guarded([this] { DoDestroy(); });
    DestroyComponents();
}

HWND TForm::Handle() {
    if (FHandle == 0) {
        FHandle = CurrentDisplay().CreateWindowHandle();
        CurrentDisplay().SetWindowTitle(FCaption);
    }
    return FHandle;
}

TForm* TForm::FindByHandle(HWND Handle) {
    if (Handle == 0)
        return nullptr;
    for (TForm* f : LiveForms())
        if (f->FHandle == Handle)
            return f;
    return nullptr;
}

void TForm::SetCaption(std::string Value) {
    FCaption = std::move(Value);
    if (FHandle != 0)
        CurrentDisplay().SetWindowTitle(FCaption);
}

void TForm::SetVisible(bool Value) {
    FVisible = Value;
    if (!FLoading)
        UpdateShowing();
}

void TForm::UpdateShowing() {
    if (!FVisible) {
        FShown = false;
        return;
    }
    if (FShown)
        return;
    FShown = true;
    const HWND wnd = Handle();
    Guarded([this] { DoShow(); });
    CurrentDisplay().ShowWindow(wnd);
}

void TForm::Close() {
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::WndProc(TMsg& Message) {
    Guarded([&] {
        switch (Message.message) {
        case WM_KEYDOWN: {
            auto key = static_cast<uint16_t>(Message.wParam & 0xFFFFu);
            KeyDown(key, ShiftStateFromKeyMods(Message.lParam));
            break;
        }
        case WM_KEYUP: {
            auto key = static_cast<uint16_t>(Message.wParam & 0xFFFFu);
            KeyUp(key, ShiftStateFromKeyMods(Message.lParam));
            break;
        }
        case WM_PAINT:
            Paint();
            break;
        case WM_CLOSE:
            Close();
            break;
        default:
            break;
        }
    });
}

void TForm::DoCreate() {
    if (FOnCreate)
        FOnCreate(this);
}

void TForm::DoShow() {
    if (FOnShow)
        FOnShow(this);
}

void TForm::DoDestroy() {
    if (FOnDestroy)
        FOnDestroy(this);
}

void TForm::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (FOnKeyDown)
        FOnKeyDown(this, Key, Shift);
}

void TForm::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (FOnKeyUp)
        FOnKeyUp(this, Key, Shift);
}

void TForm::Paint() {
    if (FOnPaint)
        FOnPaint(this);
}

} // namespace lumo
