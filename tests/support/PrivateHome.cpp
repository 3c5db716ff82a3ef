// Linked into every test program (lumo_test): before any test runs, the program's home and data
// folders point into a new temporary folder of its own, so every program a test starts inherits
// them. A test that forgets --data-dir, or a window manager that writes its cache, writes there
// and never into the files of the user who runs the tests. The folder goes at exit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/TempFolder.h"

namespace lumo {

namespace {

void Put(const char* Name, const std::filesystem::path& Value) {
    const std::string text = Value.string();
#ifdef _WIN32
    _putenv_s(Name, text.c_str());
#else
    setenv(Name, text.c_str(), 1);
#endif
}

class TPrivateHome {
public:
    TPrivateHome() : FPath(MakeTempFolder("lumohome-")) {
        if (FPath.empty()) {
            // Running on with the user's own folders is what this is here to prevent.
            std::fputs("test: error: cannot make a private home folder under the temporary "
                       "folder\n",
                       stderr);
            std::_Exit(1);
        }
        Put("HOME", FPath);
        Put("XDG_DATA_HOME", FPath / ".local" / "share");
        Put("XDG_CONFIG_HOME", FPath / ".config");
        Put("XDG_CACHE_HOME", FPath / ".cache");
        Put("XDG_STATE_HOME", FPath / ".local" / "state");
#ifdef _WIN32
        Put("LOCALAPPDATA", FPath / "AppData" / "Local");
        Put("APPDATA", FPath / "AppData" / "Roaming");
#endif
    }
    ~TPrivateHome() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TPrivateHome(const TPrivateHome&) = delete;
    TPrivateHome& operator=(const TPrivateHome&) = delete;

private:
    std::filesystem::path FPath;
};

const TPrivateHome gPrivateHome;

} // namespace

} // namespace lumo
