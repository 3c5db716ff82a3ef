#pragma once
/// \file
/// Files that are replaced whole or not at all: the bytes go to a temporary file in the same
/// folder, are flushed to the disk, and the temporary is renamed over the old file. A crash or a
/// full disk leaves either the old file or the new one, never a torn one.
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

/// Replaces (or creates) Path with Bytes, whole or not at all.
/// False with Error (one line naming the file and the system's reason) when the file could not
/// be written; the old file is then untouched and no temporary is left behind.
bool WriteFileAtomically(const std::string& Path, const std::vector<uint8_t>& Bytes,
                         std::string& Error);

/// Renames Path to the first free name among Path + Suffix, Path + Suffix + "-2", ... without
/// ever replacing a file that exists. False with Error when no name could be taken.
bool MoveAside(const std::string& Path, const std::string& Suffix, std::string& NewPath,
               std::string& Error);

/// Creates Folder and its parents (Folder itself private to the user when it is new); false with
/// Error when it is not a usable folder afterwards.
bool MakeFolders(const std::string& Folder, std::string& Error);

} // namespace lumo
