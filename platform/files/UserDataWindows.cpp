// The Windows form of UserData.h: %LOCALAPPDATA%\DATAFOLDER, where Windows keeps a program's files
// for one user on one machine. windows.h stays in this file.
#include "platform/files/UserData.h"
#include "platform/rtl/Program.h"
#include "platform/rtl/Utf16.h"

#include <windows.h>

namespace lumo {

std::string UserDataFolder() {
    const std::string& name = ProgramFacts().DataFolderName;
    if (!IsPlainFolderName(name))
        return std::string();
    wchar_t buffer[32768];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, 32768);
    if (n == 0 || n >= 32768)
        return std::string();
    return Utf8FromWide(std::wstring_view(buffer, n)) + "\\" + name;
}

} // namespace lumo
