#pragma once
/// \file
/// UTF-8 to UTF-16 and back, for the Windows forms of the system calls: the program's strings
/// are UTF-8, Windows' wide calls take UTF-16. Nothing of windows.h, so that the files that
/// include it can include this.
#include <string>
#include <string_view>

namespace lumo {

std::wstring WideFromUtf8(std::string_view Utf8);
std::string Utf8FromWide(std::wstring_view Wide);

} // namespace lumo
