// The runner on a desktop system: the SDL window, scripts watched and sessions recorded in it,
// and the player's folder on disk.
#include "platform/display/session/RecordingDisplay.h"
#include "platform/display/session/ReplayDisplay.h"
#include "platform/display/window/WindowDisplay.h"
#include "platform/files/UserData.h"
#include "runner/Platform.h"

namespace lumo {

std::string DefaultDataFolder() {
    return UserDataFolder();
}

std::unique_ptr<IDisplayBackend> OpenScreen(const TScreenRequest& Request, std::string& Error) {
    TWindowOptions options;
    options.Fullscreen = Request.Fullscreen;
    options.Scale = Request.Scale;
    options.IntegerScaling = Request.IntegerScaling;
    options.Title = Request.Title;
    options.WindowClass = Request.AppId;
    return TWindowDisplay::Open(options, Error);
}

std::unique_ptr<IDisplayBackend> OpenReplay(IDisplayBackend& Screen, TScript Script, bool Paced) {
    return std::make_unique<TReplayDisplay>(Screen, std::move(Script), Paced);
}

std::unique_ptr<IDisplayBackend> OpenRecording(IDisplayBackend& Display, const std::string& Path,
                                               std::string& Error) {
    return TRecordingDisplay::Open(Display, Path, Error);
}

std::string ScreenshotFolder(const std::string& DataFolder) {
    return DataFolder;
}

void OfferFile(const std::string&) {}

bool ScreenTakesTaps() {
    return false;
}

int RunLoop(const std::function<void()>& Loop, std::function<int(std::exception_ptr)> Ended) {
    std::exception_ptr escaped;
    try {
        Loop();
    } catch (...) {
        escaped = std::current_exception();
    }
    return Ended(escaped);
}

int EndProgram(int Code, std::function<void()>) {
    return Code;
}

} // namespace lumo
