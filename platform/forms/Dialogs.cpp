#include "platform/forms/Dialogs.h"

#include "platform/display/DisplayBackend.h"

namespace lumo {

int MessageDlg(const std::string& Msg, TMsgDlgType, TMsgDlgButtons, int32_t) {
    CurrentDisplay().ShowErrorDialog(Msg);
    return mrOk;
}

} // namespace lumo
