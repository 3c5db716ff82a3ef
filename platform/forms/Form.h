#pragma once
/// \file
/// TForm: a top-level window whose settings, components and handler bindings come from the form
/// definitions of its class chain.
///
/// Creation. C++ cannot call a derived class's virtuals from a base constructor, so a form is
/// made in two steps, and always through TForm::Create<F>(Owner) or Application->CreateForm<F>():
///   1. `new F(Owner)`: the C++ constructors run, base first. TForm's sets the framework defaults;
///      a subclass sets its own defaults and creates what it needs before any component of the
///      definitions exists (e.g. the list that its Notification fills).
///   2. AfterConstruction():
///      a. ReadFormDefinitions(): for every class from just below TForm down to the actual class
///         that has a FormDefinition, in that order (base first), the definition is read into the
///         form: its properties are assigned, each `object Name: TClass` is created owned by the
///         form (so the form's Notification sees opInsert), named, stored in the published field
///         of that name, and given its properties; `inherited Name: TClass` revisits a component
///         that an earlier definition created. Handler names are looked up on the actual class,
///         so a subclass's handler of the same name receives the event.
///      b. OnCreate fires; an exception escaping it goes to Application->HandleException and
///         creation completes.
///      c. A form whose definition set Visible = True is shown.
///   When step 2a raises (EReadError "FILE:LINE: ..." for a bad definition), the form is freed the
///   normal way (TObject::Free) and the exception passes to the creator.
///
/// Destruction: always TObject::Free (or the owner's teardown). BeforeDestruction hides the form,
/// fires OnDestroy (exceptions to Application->HandleException) and then frees the owned
/// components without removal notifications, so OnDestroy still finds them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "platform/forms/FormEvents.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Classes.h"

namespace lumo {

enum TFormBorderStyle : uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
inline constexpr TIdent BorderStyleIdentTable[] = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin},
};

/// Mouse cursor shapes: 0 the default, negative the system's shapes, -1 none at all.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TIdent CursorIdentTable[] = {
    {"crDefault", crDefault},     {"crNone", crNone},   {"crArrow", crArrow},
    {"crCross", crCross},         {"crIBeam", crIBeam}, {"crHourGlass", crHourGlass},
    {"crHandPoint", crHandPoint},
};

/// The window's icon: the image bytes as the definition stores them (Icon.Data = {...}).
class TIcon : public TPersistent {
    LUMO_CLASS_INFO
public:
    const std::string& Data() const { return FData; }
    void SetData(std::string Value) { FData = std::move(Value); }
    bool Empty() const { return FData.empty(); }

private:
    std::string FData;
};

class TForm : public TComponent {
    LUMO_CLASS_INFO
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    /// The factory: steps 1 and 2 above. Reference, when given, holds the form from step 1 on (so
    /// handlers that run during creation can reach the form through it) and is null again when
    /// creation fails.
    template <class F> static F* Create(TComponent* AOwner, F** Reference = nullptr);

    /// Step 2 above, for a form made with `new`.
    virtual void AfterConstruction();
    /// Step 2a alone.
    void ReadFormDefinitions();
    void BeforeDestruction() override;

    /// The window, created through the display on first use.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != 0; }

    /// Visible := True: OnShow fires (an exception escaping it goes to the application's
    /// handling) and the window is shown in any case. Only a change of Visible does anything.
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    /// Closing the application's main form terminates the application; another form is hidden.
    void Close();

    /// The window procedure: key, paint and close messages reach the form's handlers here;
    /// exceptions escaping them go to the application's handling.
    virtual void WndProc(TMsg& Message);
    /// The form whose window has this handle, or null.
    static TForm* FindByHandle(HWND Handle);

    int32_t Left() const { return FLeft; }
    void SetLeft(int32_t Value) { FLeft = Value; }
    int32_t Top() const { return FTop; }
    void SetTop(int32_t Value) { FTop = Value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TFont* Font() const { return FFont.get(); }
    TIcon* Icon() const { return FIcon.get(); }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
    int32_t TextHeight() const { return FTextHeight; }
    void SetTextHeight(int32_t Value) { FTextHeight = Value; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    const TNotifyEvent& OnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent Value) { FOnCreate = Value; }
    const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = Value; }
    const TNotifyEvent& OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent Value) { FOnShow = Value; }
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = Value; }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = Value; }
    const TNotifyEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(TNotifyEvent Value) { FOnPaint = Value; }

    /// True while the definitions are being read.
    bool Loading() const { return FLoading; }

protected:
    /// The event firings; each runs the handler when one is bound.
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoDestroy();
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void Paint();

private:
    /// Shows the window when Visible has become true and it is not shown yet.
    void UpdateShowing();
    /// Runs f, passing an exception that escapes it to the application's handling.
    template <class Fn> void Guarded(Fn&& f);

    HWND FHandle = 0;
    bool FLoading = false;
    bool FVisible = false;
    bool FShown = false;
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 320;
    int32_t FHeight = 240;
    std::string FCaption;
    TColor FColor = clBtnFace;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TIcon> FIcon;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TCursor FCursor = crDefault;
    int32_t FPixelsPerInch = ScreenPixelsPerInch;
    int32_t FTextHeight = 13;
    bool FKeyPreview = false;
    TNotifyEvent FOnCreate;
    TNotifyEvent FOnDestroy;
    TNotifyEvent FOnShow;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TNotifyEvent FOnPaint;
};

/// The same class under the framework's other name; the system derives from TForm.
using TCustomForm = TForm;

template <class F> F* TForm::Create(TComponent* AOwner, F** Reference) {
    static_assert(std::is_base_of_v<TForm, F>, "Create makes forms");
    F* form = new F(AOwner);
    if (Reference != nullptr)
        *Reference = form;
    try {
        form->AfterConstruction();
    } catch (...) {
        if (Reference != nullptr)
            *Reference = nullptr;
        TObject::Free(form);
        throw;
    }
    return form;
}

} // namespace lumo
