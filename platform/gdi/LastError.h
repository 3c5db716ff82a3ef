#pragma once
/// \file
/// The calling thread's last-error value: why the last failing system call failed. Calls that
/// fail set it; calls that succeed leave it alone, so it is read right after the failure.
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

constexpr DWORD ERROR_SUCCESS = 0;                    ///< no error
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;             ///< the file cannot be opened
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;          ///< an allocation failed
constexpr DWORD ERROR_INVALID_DATA = 13;              ///< the data is not valid
constexpr DWORD ERROR_READ_FAULT = 30;                ///< the file cannot be read
constexpr DWORD ERROR_INVALID_PARAMETER = 87;         ///< an argument is not valid
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814; ///< no resource of that name
/// A BMP the decoder refused: this bit (the one the system leaves to applications) and the
/// decoder's own status (TBmpStatus) in the low bits.
constexpr DWORD ERROR_BMP_REFUSED = 0x20000000;

/// The calling thread's last-error value; ERROR_SUCCESS until a call fails.
DWORD GetLastError();
/// Sets the calling thread's last-error value, as a failing call does.
void SetLastError(DWORD Code);

/// A short English description of a last-error value ("the bitmap's pixels are cut short", ...).
std::string LastErrorText(DWORD Code);

} // namespace lumo
