// Where the program's images are found: beside the executable first, then in the install's data
// folder; anything else is left as the caller named it, so its error stays the same.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/DataFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"

namespace fs = std::filesystem;

namespace {

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumodata-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        Root = pattern;
        fs::create_directories(Root / "bin");
        fs::create_directories(Root / "share" / "lumojump");
        SetDataFoldersForTest((Root / "bin").string(), (Root / "share" / "lumojump").string());
    }
    void TearDown() override {
        SetDataFoldersForTest("", "");
        std::error_code ec;
        fs::remove_all(Root, ec);
    }
    void Put(const fs::path& p, const char* text) { std::ofstream(p) << text; }

    fs::path Root;
};

TEST_F(DataFilesTest, BesideTheExecutableFirstThenTheDataFolder) {
    Put(Root / "bin" / "both.bmp", "beside");
    Put(Root / "share" / "lumojump" / "both.bmp", "installed");
    Put(Root / "share" / "lumojump" / "installed.bmp", "installed");
    Put(Root / "elsewhere.bmp", "x");
    struct Case {
        std::string Asked;
        std::string Found;
    };
    const std::string bin = (Root / "bin").string();
    const std::string data = (Root / "share" / "lumojump").string();
    const Case cases[] = {
        {bin + "/both.bmp", bin + "/both.bmp"},
        {bin + "/installed.bmp", data + "/installed.bmp"},
        {bin + "/./installed.bmp", data + "/installed.bmp"},
        {bin + "/missing.bmp", bin + "/missing.bmp"},
        // Only files named directly in the executable's folder are looked for elsewhere.
        {(Root / "installed.bmp").string(), (Root / "installed.bmp").string()},
        {bin + "/sub/installed.bmp", bin + "/sub/installed.bmp"},
        {"installed.bmp", "installed.bmp"},
        {bin + "/", bin + "/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDataFile(c.Asked), c.Found) << c.Asked;
}

TEST_F(DataFilesTest, AFileStreamReadsTheInstalledCopyAndNamesTheFileAsAsked) {
    Put(Root / "share" / "lumojump" / "image.bmp", "abc");
    TFileStream stream((Root / "bin" / "image.bmp").string(), 0);
    EXPECT_EQ(stream.Size(), 3);
    const std::string missing = (Root / "bin" / "none.bmp").string();
    try {
        TFileStream none(missing, 0);
        FAIL() << "opened a file that does not exist";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
    }
}

} // namespace
