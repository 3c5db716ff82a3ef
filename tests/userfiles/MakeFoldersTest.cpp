// The player's folders are made with their parents, and a folder that cannot be made is refused
// with its first real cause: players read that text in the note on the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/files/AtomicFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

// MakeFolders as an ordinary user: root writes into any folder, so as root (as in CI) the call is
// made in a child that has given up root for the unprivileged user 65534 ("nobody").
bool MakeFoldersAsUser(const fs::path& folder, std::string& error) {
    if (geteuid() != 0)
        return MakeFolders(folder.string(), error);
    int out[2];
    if (pipe(out) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        std::string e;
        const bool made =
            setgid(65534) == 0 && setuid(65534) == 0 && MakeFolders(folder.string(), e);
        if (write(out[1], e.data(), e.size()) < 0)
            _exit(3);
        _exit(made ? 0 : 1);
    }
    close(out[1]);
    error.clear();
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    const TChildEnd end = WaitForChild(child, std::chrono::seconds(30));
    return end.OnItsOwn() && end.Code() == 0;
}

} // namespace

TEST(MakeFolders, MakesTheFolderOrNamesTheFirstRealCause) {
    TTempFolder temp;
    ASSERT_TRUE(temp.Made());
    const fs::path root = temp.Path();
    WriteText(root / "file", "x");
    fs::create_directories(root / "locked");
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct TCase {
        const char* What;
        fs::path Folder;
        bool Made;
        const char* Why; // the end of the error
        bool AsUser = false;
    };
    const TCase cases[] = {
        {"new, with its parents", root / "a" / "b" / "c", true, ""},
        {"already there", root / "a", true, ""},
        {"a file has its name", root / "file", false, ": it is a file, not a folder"},
        {"below a file", root / "file" / "sub", false, ": Not a directory"},
        {"under a read-only parent", root / "locked" / "sub", false, ": Permission denied", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::string error;
        const bool made =
            c.AsUser ? MakeFoldersAsUser(c.Folder, error) : MakeFolders(c.Folder.string(), error);
        EXPECT_EQ(made, c.Made) << error;
        if (c.Made) {
            EXPECT_TRUE(fs::is_directory(c.Folder));
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error, "cannot make the folder " + c.Folder.string() + c.Why);
        }
    }
    EXPECT_EQ(ReadText(root / "file"), "x");
    // A folder it made is the player's alone.
    EXPECT_EQ(fs::status(root / "a" / "b" / "c").permissions() & fs::perms::all,
              fs::perms::owner_all);
    fs::permissions(root / "locked", fs::perms::owner_all);
}

} // namespace lumo
