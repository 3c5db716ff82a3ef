// The entry point of the game and the example on Windows (cmake/windows/Windows.cmake). They are
// programs of the WIN32 subsystem, so that Explorer opens no console window beside them; their
// main is built under the name lumo_main and called from here, after two things main relies on:
// - standard output and error reach the console the program was started from (a WIN32 program
//   gets none of its own), unless they already go somewhere (a file, a pipe);
// - the arguments as UTF-8: main's narrow arguments would be in the ANSI code page.
// Standard output is binary, so a trace's lines end in "\n" as on every other system.
#include "platform/rtl/Utf16.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace lumo;

int lumo_main(int argc, char** argv);

namespace {

bool Redirected(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void ReachParentConsole() {
    const bool out = Redirected(STD_OUTPUT_HANDLE);
    const bool err = Redirected(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ReachParentConsole();
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; wide != nullptr && i < count; ++i)
        args.push_back(Utf8FromWide(wide[i]));
    if (wide != nullptr)
        LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return lumo_main(static_cast<int>(args.size()), argv.data());
}
