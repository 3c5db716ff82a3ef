// The tests' temporary folders: each one new and empty, gone with all it holds (a folder inside
// a folder included), and none at all where the system's temporary folder is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/EnvVar.h"
#include "tests/support/TempFolder.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, EachIsNewAndEmptyAndGoesWithEverythingInIt) {
    fs::path first;
    {
        const TTempFolder a("lumotemp-");
        const TTempFolder b("lumotemp-");
        ASSERT_TRUE(a.Made());
        ASSERT_TRUE(b.Made());
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_TRUE(fs::is_directory(a.Path()));
        EXPECT_TRUE(fs::is_empty(a.Path()));
        EXPECT_EQ(a.Path().filename().string().rfind("lumotemp-", 0), 0u) << a.Path();
        EXPECT_EQ(fs::path(a.File("x.txt")), a.Path() / "x.txt");
        fs::create_directories(a.Path() / "deep" / "er");
        std::ofstream(a.Path() / "deep" / "er" / "file") << "kept until the folder goes";
        first = a.Path();
    }
    EXPECT_FALSE(fs::exists(first));
}

TEST(TempFolder, NoneWhereTheSystemsTemporaryFolderIsMissing) {
    const TEnvVar missing("TMPDIR", "/no/such/folder/anywhere");
    const TTempFolder folder("lumotemp-");
    EXPECT_FALSE(folder.Made());
    EXPECT_TRUE(folder.Path().empty());
}

} // namespace

} // namespace lumo
