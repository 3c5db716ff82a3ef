// Where the program's images are found: beside the executable first, then in the install's data
// folder of this program (named by its facts), wherever the install was moved; a file found
// nowhere is named where it was looked for first.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/DataFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "tests/support/ProgramFactsScope.h"
#include "tests/support/TempFolder.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.Made());
        fs::create_directories(Root / "bin");
        fs::create_directories(Root / "share" / "somegame");
        fs::create_directories(Root / "share" / "othergame");
    }
    void Put(const fs::path& p, const char* text) { std::ofstream(p) << text; }

    TTempFolder Temp{"lumodata-"};
    const fs::path Root = Temp.Path();
    const TProgramFactsScope Facts{FactsNamed("somegame")};
};

TEST_F(DataFilesTest, BesideTheExecutableFirstThenTheDataFolder) {
    Put(Root / "bin" / "both.bmp", "beside");
    Put(Root / "share" / "somegame" / "both.bmp", "installed");
    Put(Root / "share" / "somegame" / "installed.bmp", "installed");
    Put(Root / "share" / "othergame" / "other.bmp", "another program's");
    Put(Root / "share" / "shared.bmp", "the data root's");
    fs::create_directories(Root / "share" / "somegame" / "folder.bmp");
    struct Case {
        std::string Folder;
        std::string Name;
        std::string Found;
    };
    const std::string bin = (Root / "bin").string() + "/";
    const std::string data = (Root / "share" / "somegame").string() + "/";
    const Case cases[] = {
        {bin, "both.bmp", bin + "both.bmp"},
        {bin, "installed.bmp", data + "installed.bmp"},
        {bin + "./", "installed.bmp", data + "installed.bmp"},
        // Missing everywhere: named where it was looked for first.
        {bin, "missing.bmp", bin + "missing.bmp"},
        {bin, "folder.bmp", bin + "folder.bmp"},
        // Another program's files and the data root itself are not this program's.
        {bin, "other.bmp", bin + "other.bmp"},
        {bin, "shared.bmp", bin + "shared.bmp"},
        // Only the program's own file names are looked for in the install.
        {bin, "sub/installed.bmp", bin + "sub/installed.bmp"},
        {"", "installed.bmp", "installed.bmp"},
        {bin, "", bin},
    };
    // Windows writes the install's folders with its own separator: '/' counts as '\\' there.
    for (const Case& c : cases)
        EXPECT_EQ(fs::path(FindDataFile(c.Folder, c.Name)).make_preferred(),
                  fs::path(c.Found).make_preferred())
            << c.Folder << " + " << c.Name;
}

// An install is found relative to the executable: moved elsewhere, it still finds its files, and
// two programs installed side by side each find their own.
TEST_F(DataFilesTest, AMovedInstallFindsTheFilesOfItsOwnProgram) {
    Put(Root / "share" / "somegame" / "image.bmp", "mine");
    Put(Root / "share" / "othergame" / "image.bmp", "theirs");
    const fs::path moved = Root / "elsewhere" / "prefix";
    fs::create_directories(moved);
    fs::rename(Root / "bin", moved / "bin");
    fs::rename(Root / "share", moved / "share");
    const std::string bin = (moved / "bin").string() + "/";
    const struct {
        std::string Program;
        fs::path Found;
    } cases[] = {
        {"somegame", moved / "share" / "somegame" / "image.bmp"},
        {"othergame", moved / "share" / "othergame" / "image.bmp"},
        {"thirdgame", moved / "bin" / "image.bmp"},
    };
    for (const auto& c : cases) {
        const TProgramFactsScope facts(FactsNamed(c.Program));
        EXPECT_EQ(fs::path(FindDataFile(bin, "image.bmp")).make_preferred(),
                  c.Found.lexically_normal().make_preferred())
            << c.Program;
    }
}

// A data folder name that is no plain name never takes the search out of the program's folder.
TEST_F(DataFilesTest, AFolderNameThatIsNoPlainNameIsNotLookedIn) {
    Put(Root / "share" / "shared.bmp", "the data root's");
    Put(Root / "outside.bmp", "outside");
    const std::string bin = (Root / "bin").string() + "/";
    for (const std::string name : {"", ".", "..", "../..", "somegame/..", "/"}) {
        TProgramFacts bad = FactsNamed("somegame");
        bad.DataFolderName = name;
        const TProgramFactsScope facts(bad);
        EXPECT_EQ(FindDataFile(bin, "shared.bmp"), bin + "shared.bmp") << '"' << name << '"';
        EXPECT_EQ(FindDataFile(bin, "outside.bmp"), bin + "outside.bmp") << '"' << name << '"';
    }
}

// The folder of a path ends at its last separator: '/' everywhere, '\\' only where the system
// takes it (Windows); elsewhere a backslash is part of a name.
TEST(FolderOfPath, EndsAtTheLastSeparatorOfTheSystem) {
    const bool windows = fs::path::preferred_separator == '\\';
    const struct {
        std::string Path;
        std::string Folder;
    } cases[] = {
        {"/usr/games/lumojump", "/usr/games/"},
        {"lumojump", ""},
        {"", ""},
        {"/lumojump", "/"},
        {"C:\\Games\\lumojump.exe", windows ? "C:\\Games\\" : ""},
        {"C:\\Games/lumo\\lumojump.exe", windows ? "C:\\Games/lumo\\" : "C:\\Games/"},
        {"/home/zo\\lumojump", windows ? "/home/zo\\" : "/home/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderOfPath(c.Path), c.Folder) << c.Path;
}

TEST_F(DataFilesTest, AFileStreamOpensExactlyThePathItIsGiven) {
    Put(Root / "share" / "somegame" / "image.bmp", "abc");
    const std::string beside = (Root / "bin" / "image.bmp").string();
    try {
        TFileStream none(beside, 0);
        FAIL() << "opened the installed copy in place of the file asked for";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + beside + "\". No such file or directory");
    }
    TFileStream stream(FindDataFile((Root / "bin").string() + "/", "image.bmp"), 0);
    EXPECT_EQ(stream.Size(), 3);
}

} // namespace

} // namespace lumo
