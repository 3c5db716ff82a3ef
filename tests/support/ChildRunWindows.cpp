// The Windows form of RunChild: CreateProcessW with a command line quoted as the C run-time
// splits it, an environment block of the test's own with the changes, and the standard handles
// on the output files.
#include "tests/support/ChildRun.h"

#include <windows.h>

#include <cwctype>
#include <string>

#include "platform/rtl/Utf16.h"

namespace lumo {

namespace {

// One argument as CommandLineToArgvW and the C run-time read it back: quoted when it has
// spaces, tabs or quotes (or is empty), a quote escaped, backslashes doubled before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    if (!line.empty())
        line += L' ';
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

// The test's environment less Unset, plus Set, as a double-NUL-ended block.
std::wstring EnvironmentBlock(const TChildCommand& command) {
    std::vector<std::wstring> names;
    for (const std::string& n : command.Unset)
        names.push_back(WideFromUtf8(n));
    for (const auto& [n, v] : command.Set)
        names.push_back(WideFromUtf8(n));
    std::wstring block;
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* p = own; *p != L'\0'; p += wcslen(p) + 1) {
            const std::wstring entry(p);
            // Entries such as "=C:=C:\\dir" start with '='; their name starts after it.
            const size_t eq = entry.find(L'=', 1);
            const std::wstring name = entry.substr(0, eq);
            bool dropped = false;
            for (const std::wstring& n : names)
                dropped = dropped || SameName(n, name);
            if (!dropped)
                block.append(entry).push_back(L'\0');
        }
        FreeEnvironmentStringsW(own);
    }
    for (const auto& [n, v] : command.Set)
        block.append(WideFromUtf8(n + "=" + v)).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

HANDLE OutputFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(WideFromUtf8(path.empty() ? std::string("NUL") : path).c_str(),
                       GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

TChildResult RunChild(const TChildCommand& Command) {
    TChildResult result;
    const std::wstring program = WideFromUtf8(Command.Program);
    std::wstring line;
    AppendQuoted(line, program);
    for (const std::string& a : Command.Args)
        AppendQuoted(line, WideFromUtf8(a));
    std::wstring environment = EnvironmentBlock(Command);

    const HANDLE out = OutputFile(Command.OutFile);
    const HANDLE err = OutputFile(Command.ErrFile);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                                        environment.data(), nullptr, &startup, &process) != 0;
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    if (!started) {
        result.Ending = "could not be started (error " + std::to_string(GetLastError()) + ")";
        return result;
    }
    result.Started = true;
    CloseHandle(process.hThread);
    const DWORD limit = static_cast<DWORD>(Command.Limit.count());
    if (WaitForSingleObject(process.hProcess, limit) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result.InTime = true;
        result.Code = static_cast<int>(code);
        result.Ending = "ended with code " + std::to_string(result.Code);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
        result.Ending = "did not end in time and was terminated";
    }
    CloseHandle(process.hProcess);
    return result;
}

} // namespace lumo
