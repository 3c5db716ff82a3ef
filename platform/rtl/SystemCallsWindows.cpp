// The Windows form of SystemCalls.h; windows.h stays in this file (our own Win32 stand-in types
// would clash with it).
#include "platform/rtl/SystemCalls.h"
#include "platform/rtl/Utf16.h"

#include <windows.h>

#include <vector>

namespace lumo {

std::wstring WideFromUtf8(std::string_view Utf8) {
    if (Utf8.empty())
        return std::wstring();
    const int size = static_cast<int>(Utf8.size());
    const int count = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), size, wide.data(), count);
    return wide;
}

std::string Utf8FromWide(std::wstring_view Wide) {
    if (Wide.empty())
        return std::string();
    const int size = static_cast<int>(Wide.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, Wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, Wide.data(), size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

std::string ExecutablePath() {
    // A path longer than MAX_PATH is cut and reported as such: grow until it fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return std::string();
        if (n < buffer.size())
            return Utf8FromWide(std::wstring_view(buffer.data(), n));
        if (buffer.size() >= 32768)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::FILE* OpenCFile(const std::string& Path, const char* Mode) {
    // Not inherited by a program the game starts ("N").
    return _wfopen(WideFromUtf8(Path).c_str(), WideFromUtf8(std::string(Mode) + "N").c_str());
}

bool ToLocalTime(std::time_t Time, std::tm& Local) {
    return localtime_s(&Local, &Time) == 0;
}

} // namespace lumo
