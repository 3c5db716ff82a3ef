// The runner in a web page: the page's canvas; nothing lasts on a disk, scripts play headless
// only, and the program ends itself.
#include <cstdlib>

#include "platform/display/browser/BrowserDisplay.h"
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

int EndProgram(int Code) {
    // In a page main has slept through Asyncify: its return value would reach no one, exit does.
    std::exit(Code);
}

} // namespace lumo
