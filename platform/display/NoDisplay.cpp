#include "platform/display/NoDisplay.h"

#include "platform/rtl/Program.h"

namespace lumo {

namespace {

class TNoDisplay final : public IDisplayBackend {
public:
    uint32_t TickCount() override { return 0; }
    bool PeekMessage(TMsg&) override { return false; }
    void WaitMessage() override {}
    bool InputEnded() override { return true; }
    HWND CreateWindowHandle() override { return 1; }
    bool SetScreenSize(uint32_t, uint32_t) override { return true; }
    uint32_t LossEpoch() override { return 0; }
    bool DisplayAvailable() override { return true; }
    // No one would see a dialog: the message goes where the program's other reports go.
    void ShowErrorDialog(const std::string& message) override { ReportError(message); }

protected:
    void ShowPicture(const uint8_t*, int32_t, int32_t, int32_t, const PALETTEENTRY*,
                     bool) override {}
};

} // namespace

IDisplayBackend& NoDisplay() {
    // Never destroyed: a caller may still reach it while statics are torn down.
    static TNoDisplay* const display = new TNoDisplay;
    return *display;
}

} // namespace lumo
