#pragma once
/// \file
/// The user and kernel services that the system calls by their system names.
#include "platform/display/DisplayBackend.h"

namespace lumo {

/// The plain beep's sound type.
inline constexpr UINT MB_OK = 0;

/// The short system beep; the sound type is not told apart.
BOOL MessageBeep(UINT uType);
/// Milliseconds of the display's tick counter: 32 bits, wrapping.
DWORD GetTickCount();

} // namespace lumo
