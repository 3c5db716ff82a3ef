// The runner in a web page: the page's canvas; nothing lasts on a disk, scripts play headless
// only, the browser's frames turn the message loop, and the page starts a program again itself.
#include <utility>

#include "platform/display/browser/BrowserDisplay.h"
#include "platform/display/browser/PageLoop.h"
#include "platform/forms/Application.h"
#include "platform/rtl/Random.h"
#include "runner/Platform.h"

namespace lumo {

std::string DefaultDataFolder() {
    // A page's files live in memory and go with it: in a browser there is nothing to keep.
    return std::string();
}

std::unique_ptr<IDisplayBackend> OpenScreen(const TScreenRequest&, std::string& Error) {
    return TBrowserDisplay::Open(Error);
}

std::unique_ptr<IDisplayBackend> OpenReplay(IDisplayBackend&, TScript, bool) {
    return nullptr;
}

std::unique_ptr<IDisplayBackend> OpenRecording(IDisplayBackend&, const std::string&,
                                               std::string& Error) {
    Error = "a page records no sessions (--record)";
    return nullptr;
}

std::string ScreenshotFolder(const std::string& DataFolder) {
    // In the page's memory either way; a folder of their own keeps the names apart.
    return DataFolder.empty() ? std::string("/tmp") : DataFolder;
}

void OfferFile(const std::string& Path) {
    OfferPageDownload(Path);
}

bool ScreenTakesTaps() {
    return true;
}

int RunLoop(const std::function<void()>& Loop, std::function<int(std::exception_ptr)> Ended) {
    bool handed = false;
    SetLoopDriver([&handed, &Ended] {
        RunPageLoop(
            TBrowserDisplay::Opened(),
            [] {
                if (!Application->Terminated())
                    Application->HandleMessage();
                return !Application->Terminated();
            },
            [Ended = std::move(Ended)](std::exception_ptr Escaped) { Ended(Escaped); });
        handed = true;
    });
    std::exception_ptr escaped;
    try {
        Loop();
    } catch (...) {
        escaped = std::current_exception();
    }
    SetLoopDriver(nullptr);
    // Without a main form, or when the set-up failed, there was no loop to hand over.
    return handed ? 0 : Ended(escaped);
}

int EndProgram(int Code, std::function<void()> Again) {
    EndPageProgram(Code, [Again = std::move(Again)] {
        // What a new process would start from: the application without forms, the random
        // numbers from their first seed.
        delete Application;
        Application = new TApplication(nullptr);
        RandSeed = 0;
        Again();
    });
    return Code;
}

} // namespace lumo
