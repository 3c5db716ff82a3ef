#pragma once
/// \file
/// UTF-8 to UTF-16 and back, for the Windows forms of the system calls: the program's strings
/// are UTF-8, Windows' wide calls take UTF-16. Nothing of windows.h, so that the files that
/// include it can include this.
#include <string>
#include <string_view>

namespace lumo {

/// Utf8 as UTF-16, for a wide Windows call.
std::wstring WideFromUtf8(std::string_view Utf8);
/// A wide Windows call's UTF-16 result as UTF-8.
std::string Utf8FromWide(std::wstring_view Wide);

} // namespace lumo
