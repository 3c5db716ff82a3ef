#pragma once
/// \file
/// The few services of the run-time library that each system gives in its own way, behind one
/// face: a POSIX form (SystemCallsPosix.cpp) and a Windows form (SystemCallsWindows.cpp, the only
/// place with windows.h). Paths are UTF-8.
#include <cstdio>
#include <ctime>
#include <string>

namespace lumo {

/// The running executable's full path; empty when the system does not say.
std::string ExecutablePath();

/// fopen for a UTF-8 path (Windows takes it as UTF-16), not inherited by programs started later.
std::FILE* OpenCFile(const std::string& Path, const char* Mode);

/// Time as the local calendar; false when the system cannot tell.
bool ToLocalTime(std::time_t Time, std::tm& Local);

} // namespace lumo
