#pragma once
/// \file
/// PNG screenshots: the picture the display presented last, at its own size (640x480), as an
/// indexed PNG with the game's palette.
#include <string>

#include "platform/display/DisplayBackend.h"

namespace lumo {

/// Writes the PNG to Path (a black 640x480 picture when nothing was presented yet), replacing
/// the file whole. False with Error (one line) when it could not.
bool WritePngScreenshot(const std::string& Path, IDisplayBackend& Display, std::string& Error);

/// The hot key's screenshot: Folder/screenshots/NAME-YYYYMMDD-HHMMSS.png, NAME the program's
/// (with "-2", "-3", ... for more in the same second). Path is the file written; false with
/// Error when none was.
bool SaveDatedScreenshot(const std::string& Folder, IDisplayBackend& Display, std::string& Path,
                         std::string& Error);

} // namespace lumo
