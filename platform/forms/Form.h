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

/// The window frame a definition asks for; stored, the full-screen display draws no frame.
enum TFormBorderStyle : uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
/// The names a stored BorderStyle property accepts.
inline constexpr TIdent BorderStyleIdentTable[] = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin},
};

/// Mouse cursor shapes: 0 the default, negative the system's shapes, -1 none at all.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;     ///< the default shape
inline constexpr TCursor crNone = -1;       ///< no cursor at all
inline constexpr TCursor crArrow = -2;      ///< the arrow
inline constexpr TCursor crCross = -3;      ///< the cross hair
inline constexpr TCursor crIBeam = -4;      ///< the text beam
inline constexpr TCursor crHourGlass = -11; ///< the busy shape
inline constexpr TCursor crHandPoint = -21; ///< the pointing hand
/// The names a stored Cursor property accepts.
inline constexpr TIdent CursorIdentTable[] = {
    {"crDefault", crDefault},     {"crNone", crNone},   {"crArrow", crArrow},
    {"crCross", crCross},         {"crIBeam", crIBeam}, {"crHourGlass", crHourGlass},
    {"crHandPoint", crHandPoint},
};

/// The window's icon: the image bytes as the definition stores them (Icon.Data = {...}).
class TIcon : public TPersistent {
    LUMO_CLASS_INFO
public:
    /// The icon's bytes; empty when the definition gave none.
    const std::string& Data() const { return FData; }
    /// Replaces the icon's bytes.
    void SetData(std::string Value) { FData = std::move(Value); }
    /// True when there are no bytes.
    bool Empty() const { return FData.empty(); }

private:
    std::string FData;
};

/// A top-level window made from its class's form definitions; see the file's text for its life.
class TForm : public TComponent {
    LUMO_CLASS_INFO
public:
    /// Step 1 for TForm: the framework defaults (320 x 240, clBtnFace, hidden); no window yet.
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
    /// True once the window has been created; Handle creates it.
    bool HandleAllocated() const { return FHandle != 0; }

    /// Visible := True: OnShow fires (an exception escaping it goes to the application's
    /// handling) and the window is shown in any case. Only a change of Visible does anything.
    void Show() { SetVisible(true); }
    /// Visible := False.
    void Hide() { SetVisible(false); }
    /// Whether the form is to be shown.
    bool Visible() const { return FVisible; }
    /// Sets Visible; while the definitions are being read the form is only shown after them.
    void SetVisible(bool Value);
    /// Closing the application's main form terminates the application; another form is hidden.
    void Close();

    /// The window procedure: key, paint and close messages reach the form's handlers here;
    /// exceptions escaping them go to the application's handling.
    virtual void WndProc(TMsg& Message);
    /// The form whose window has this handle, or null.
    static TForm* FindByHandle(HWND Handle);

    ///@{
    /// The window's place and size in pixels as the definition gives them; stored only, the
    /// full-screen display neither moves nor sizes the window by them.
    int32_t Left() const { return FLeft; }
    void SetLeft(int32_t Value) { FLeft = Value; }
    int32_t Top() const { return FTop; }
    void SetTop(int32_t Value) { FTop = Value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    ///@}
    /// The window's title.
    const std::string& Caption() const { return FCaption; }
    /// Sets the title, and the display's window title when the window exists.
    void SetCaption(std::string Value);
    /// The form's background colour, clBtnFace for a new form; stored, nothing paints with it.
    TColor Color() const { return FColor; }
    /// Sets Color.
    void SetColor(TColor Value) { FColor = Value; }
    /// The form's font, owned by the form.
    TFont* Font() const { return FFont.get(); }
    /// The form's icon, owned by the form.
    TIcon* Icon() const { return FIcon.get(); }
    /// The frame the definition asks for, bsSizeable for a new form; stored only.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    /// Sets BorderStyle.
    void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
    /// The mouse cursor over the form, crDefault for a new form; stored only.
    TCursor Cursor() const { return FCursor; }
    /// Sets Cursor.
    void SetCursor(TCursor Value) { FCursor = Value; }
    /// The resolution the definition was made at, 96 for a new form; stored only.
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    /// Sets PixelsPerInch.
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
    /// The text height the definition was made with, 13 for a new form; stored only.
    int32_t TextHeight() const { return FTextHeight; }
    /// Sets TextHeight.
    void SetTextHeight(int32_t Value) { FTextHeight = Value; }
    /// Whether the form sees keys before its controls; stored only (a form here has no controls).
    bool KeyPreview() const { return FKeyPreview; }
    /// Sets KeyPreview.
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    /// Fired once creation has read the definitions (step 2b).
    const TNotifyEvent& OnCreate() const { return FOnCreate; }
    /// Binds OnCreate.
    void SetOnCreate(TNotifyEvent Value) { FOnCreate = Value; }
    /// Fired by BeforeDestruction, while the owned components still exist.
    const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
    /// Binds OnDestroy.
    void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = Value; }
    /// Fired when Visible becomes true, before the window is shown.
    const TNotifyEvent& OnShow() const { return FOnShow; }
    /// Binds OnShow.
    void SetOnShow(TNotifyEvent Value) { FOnShow = Value; }
    /// Fired for every key-down message that reaches the form; the handler may change the key.
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    /// Binds OnKeyDown.
    void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = Value; }
    /// Fired for every key-up message that reaches the form.
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    /// Binds OnKeyUp.
    void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = Value; }
    /// Fired for every paint message that reaches the form.
    const TNotifyEvent& OnPaint() const { return FOnPaint; }
    /// Binds OnPaint.
    void SetOnPaint(TNotifyEvent Value) { FOnPaint = Value; }

    /// True while the definitions are being read.
    bool Loading() const { return FLoading; }

protected:
    ///@{
    /// An event firing: runs the handler when one is bound; a subclass may override it.
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoDestroy();
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void Paint();
    ///@}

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
