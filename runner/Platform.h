#pragma once
/// \file
/// What the runner needs of the system it runs on, decided once per build: runner/CMakeLists.txt
/// builds PlatformNative.cpp (the SDL window, scripts watched and sessions recorded in it, the
/// player's folder on disk) or PlatformPage.cpp (a web page's canvas). The rest of the runner,
/// and every game's main, hold no switch for the platform.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayBackend.h"
#include "platform/display/headless/Script.h"

namespace lumo {

/// The screen a run that is not headless asks for.
struct TScreenRequest {
    bool Fullscreen = true;      ///< else a window
    int32_t Scale = 0;           ///< the window's scale; 0: the largest that fits
    bool IntegerScaling = false; ///< whole factors only
    std::string Title;           ///< the window's title
    std::string AppId;           ///< the desktop's name for the program
};

/// The player's folder when no --data-dir names one; empty where nothing lasts (a page) or no
/// folder is known.
std::string DefaultDataFolder();

/// The display of a run that is not headless: the window, or the page's canvas. Null with Error
/// (one line) when there is none to open.
std::unique_ptr<IDisplayBackend> OpenScreen(const TScreenRequest& Request, std::string& Error);

/// Script played on Screen, paced by its clock when Paced. Null where scripts are played
/// headless only (a page): Screen then runs without it.
std::unique_ptr<IDisplayBackend> OpenReplay(IDisplayBackend& Screen, TScript Script, bool Paced);

/// The session recorded as a script around Display, written to Path as it goes and whole when
/// the object goes. Null with Error (one line) when it cannot be written or nothing is recorded
/// on this system.
std::unique_ptr<IDisplayBackend> OpenRecording(IDisplayBackend& Display, const std::string& Path,
                                               std::string& Error);

/// Where F8's screenshots go when the player's folder is DataFolder: into it on a desktop (none
/// without one); a page keeps them in its memory, from where OfferFile hands them over.
std::string ScreenshotFolder(const std::string& DataFolder);

/// A file made for the player (an F8 screenshot) handed to them where files do not stay on
/// their disk: a page offers it as a download. Nothing on a desktop: it is in their folder.
void OfferFile(const std::string& Path);

/// Whether the screen of a run that is not headless takes taps (a page: a tap stands for the
/// program's tap key), so that what the player is told names them.
bool ScreenTakesTaps();

/// Runs the message loop: Loop shows the main form and ends in TApplication::Run; Ended gets the
/// exception that escaped Loop or a turn of the loop (null when none) once the loop has ended,
/// and returns main's result. Natively all of it happens in this call, which returns that result.
/// In a page the browser's frames turn the loop after this call has returned (0): Ended runs
/// once, from the frame that ends it.
int RunLoop(const std::function<void()>& Loop, std::function<int(std::exception_ptr)> Ended);

/// main's result as the system takes it: returned natively. A page is told that its program has
/// ended, and offers the player Again, a new run of the program in the same page (the program's
/// globals as a new process has them).
int EndProgram(int Code, std::function<void()> Again);

} // namespace lumo
