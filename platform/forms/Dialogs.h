#pragma once
/// \file
/// The modal message dialog. The display shows every kind as its error dialog (a message box in
/// the window, `error: MESSAGE` on standard error when headless) with one OK button.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace lumo {

/// The kind of message; every kind is shown the same way.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
/// A button a dialog may ask for; the dialog always shows OK alone.
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };

/// A set of buttons: MessageDlg(..., {mbOK}, 0) or MessageDlg(..., mbOK, 0).
class TMsgDlgButtons {
public:
    /// The set of b alone.
    constexpr TMsgDlgButtons(TMsgDlgBtn b) : FBits(static_cast<uint8_t>(1u << b)) {}
    /// The set of the buttons listed.
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> items) {
        for (TMsgDlgBtn b : items)
            FBits = static_cast<uint8_t>(FBits | (1u << b));
    }
    /// True when b is in the set.
    constexpr bool Contains(TMsgDlgBtn b) const { return ((FBits >> b) & 1u) != 0; }

private:
    uint8_t FBits = 0;
};

/// The button that closed a dialog.
inline constexpr int mrOk = 1;

/// Shows Msg and returns when the dialog is closed; the result is the button pressed (mrOk).
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               int32_t HelpCtx);

} // namespace lumo
