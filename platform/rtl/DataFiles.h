#pragma once
/// \file
/// Where the program's own files lie. A copied build folder keeps its images beside the
/// executable; an install keeps them in the program's data folder (share/DATAFOLDER, the name from
/// its facts), found relative to the executable so that a moved prefix still works.
#include <string>

namespace lumo {

/// The folder of the running executable (resolved, without a trailing '/'); empty when the
/// system does not say.
std::string ExecutableFolder();

/// The folder part of Path with its last separator ("" when it has none): '/' separates, and on
/// Windows '\\' too.
std::string FolderOfPath(const std::string& Path);

/// The program's file FileName, given the executable's folder ExeFolder as a prefix ("" or ending
/// in '/'): ExeFolder + FileName when that exists, else the file of that name in the install's
/// data folder of this program when that one is a file, else ExeFolder + FileName again. The place
/// is decided here once, so every message about the file names the path that was really tried.
std::string FindDataFile(const std::string& ExeFolder, const std::string& FileName);

} // namespace lumo
