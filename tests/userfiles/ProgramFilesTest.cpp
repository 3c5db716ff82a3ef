// The built program and the player's files: the best score carried from one run to the next
// (headless with --data-dir, and the window game under Xvfb), headless runs that keep nothing
// unless asked, and the PNG screenshot against the BMP one of the same frame.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"
#include "tests/window/XvfbServer.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Single quotes for the shell; the paths are the test's own temporary ones.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class ProgramFilesTest : public ::testing::Test {
private:
    TTempFolder FTemp{"lumofiles-"};

protected:
    void SetUp() override {
        ASSERT_TRUE(FTemp.Made());
        fs::create_directories(Home);
    }

    // Runs the game with a home of its own; Env is put before the command (NAME=VALUE ...).
    int Run(const std::string& args, const std::string& env = "") {
        const std::string command = "cd " + Quoted(Dir.string()) +
                                    " && env -u XDG_DATA_HOME HOME=" + Quoted(Home.string()) + " " +
                                    env + " timeout -k 5 120 " + Quoted(LUMOJUMP_EXE) + " " + args +
                                    " >" + Quoted((Dir / "out").string()) + " 2>" +
                                    Quoted((Dir / "err").string());
        const int status = std::system(command.c_str());
        Out = ReadText(Dir / "out");
        Err = ReadText(Dir / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts the game as Run does, without waiting for it; 0 when it could not be started.
    pid_t Start(const std::vector<std::string>& args) {
        const std::string exe = LUMOJUMP_EXE;
        const std::string home = "HOME=" + Home.string();
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string out = (Dir / "out").string();
        const std::string err = (Dir / "err").string();
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(Dir.c_str()) != 0)
                _exit(127);
            unsetenv("XDG_DATA_HOME");
            putenv(const_cast<char*>(home.c_str()));
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        return pid > 0 ? pid : 0;
    }

    std::string Demo(const char* name) const {
        return Quoted(std::string(LUMO_DEMO_DIR) + "/" + name);
    }

    const fs::path Dir = FTemp.Path();
    const fs::path Home = Dir / "home";
    std::string Out;
    std::string Err;
};

TEST_F(ProgramFilesTest, HeadlessRunsCarryTheBestOnlyWithADataFolder) {
    const std::string data = Quoted((Dir / "data").string());
    // The first game scores 1 and ends; the next run starts with it as the high score.
    ASSERT_EQ(Run("--headless --script " + Demo("first-game.txt") + " --data-dir " + data), 0)
        << Err;
    EXPECT_EQ(ReadText(Dir / "data" / "best-score"), "1\n");
    ASSERT_EQ(Run("--headless --frames 1 --trace - --data-dir " + data), 0) << Err;
    EXPECT_NE(FirstLine(Out).find("\"score\":0,\"high\":1,"), std::string::npos) << Out;

    // Without --data-dir nothing is read or written, not even in the default folder.
    ASSERT_EQ(Run("--headless --script " + Demo("first-game.txt")), 0) << Err;
    ASSERT_EQ(Run("--headless --frames 1 --trace -", "XDG_DATA_HOME=" + data), 0) << Err;
    EXPECT_NE(FirstLine(Out).find("\"high\":0,"), std::string::npos) << Out;
    EXPECT_TRUE(fs::is_empty(Home));

    // A data folder that cannot be made is refused before anything starts.
    EXPECT_EQ(Run("--headless --frames 1 --data-dir " + Quoted((Dir / "out" / "x").string())), 2);
    EXPECT_EQ(Err.find('\n'), Err.size() - 1) << Err;

    // The best is kept as soon as it rises, not at the end: a run killed later (a crash, a power
    // cut) has kept it. The first game, then hours of idle frames; the file is read meanwhile.
    WriteText(Dir / "long.txt", ReadText(std::string(LUMO_DEMO_DIR) + "/first-game.txt") +
                                    "idle 1000000\nidle 1000000\nidle 1000000\n");
    const pid_t game = Start({"--headless", "--script", (Dir / "long.txt").string(), "--data-dir",
                              (Dir / "kept").string()});
    ASSERT_NE(game, 0);
    std::string best;
    bool running = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (running && best != "1\n" && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        best = ReadText(Dir / "kept" / "best-score");
        int status = 0;
        running = waitpid(game, &status, WNOHANG) == 0; // still going after the file was read
    }
    if (running) { // stopped at once; the wait for it is bounded all the same
        kill(game, SIGKILL);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(game, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(running) << "the run ended before the best was seen in the file: "
                         << ReadText(Dir / "err");
    EXPECT_EQ(best, "1\n") << "the best must be in the file while the run goes on";
}

TEST_F(ProgramFilesTest, ABestThatCannotBeKeptIsReportedOnceAGame) {
    // best-score is a folder: it can be neither read nor replaced (as root too). The climb
    // raises the score six times; the player is told once, not at every rise.
    fs::create_directories(Dir / "data" / "best-score" / "inside");
    ASSERT_EQ(Run("--headless --script " + Demo("climb.txt") + " --trace - --data-dir " +
                  Quoted((Dir / "data").string())),
              0)
        << Err;
    EXPECT_NE(Out.find("\"score\":9,"), std::string::npos) << "the climb scores 9";
    size_t errors = 0;
    for (size_t at = Err.find("lumojump: error: "); at != std::string::npos;
         at = Err.find("lumojump: error: ", at + 1))
        ++errors;
    EXPECT_EQ(errors, 1u) << Err;
    EXPECT_TRUE(fs::is_directory(Dir / "data" / "best-score" / "inside"));
}

TEST_F(ProgramFilesTest, TheWindowGameKeepsTheBestInTheXdgDataFolder) {
    if (!TXvfbServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TXvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(800, 600, error)) << error;
    // Under the leak checker: the desktop bus client SDL loads keeps a buffer for the life of the
    // process, not ours to free.
    std::ofstream(Dir / "lsan.supp") << "leak:libdbus-1.so\n";
    const std::string env = "DISPLAY=" + server.Display() +
                            " XDG_DATA_HOME=" + Quoted((Dir / "xdg").string()) +
                            " LSAN_OPTIONS=suppressions=" + Quoted((Dir / "lsan.supp").string());
    // The figure lands on the bottom platform within a few frames: the run ends with a score.
    ASSERT_EQ(Run("--windowed --scale 1 --frames 120", env), 0) << Err;
    EXPECT_EQ(ReadText(Dir / "xdg" / "lumojump" / "best-score"), "1\n");
    ASSERT_EQ(Run("--windowed --scale 1 --frames 1 --trace -", env), 0) << Err;
    EXPECT_NE(FirstLine(Out).find("\"score\":0,\"high\":1,"), std::string::npos) << Out;
}

struct TRgbPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Rgb; // top row first
};

// The program's own 24-bit bottom-up BMP.
TRgbPicture ReadBmp(const fs::path& path) {
    const std::string b = ReadText(path);
    TRgbPicture p;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
    };
    if (b.size() < 54)
        return p;
    const uint32_t offset = u32(10);
    p.Width = static_cast<int32_t>(u32(18));
    p.Height = static_cast<int32_t>(u32(22));
    const size_t w = static_cast<size_t>(p.Width);
    const size_t h = static_cast<size_t>(p.Height);
    const size_t stride = (w * 3 + 3) / 4 * 4;
    if (b.size() < offset + stride * h)
        return {};
    p.Rgb.resize(w * h * 3);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            for (size_t c = 0; c < 3; ++c) // stored blue, green, red
                p.Rgb[(y * w + x) * 3 + c] =
                    static_cast<uint8_t>(b[offset + (h - 1 - y) * stride + x * 3 + (2 - c)]);
    return p;
}

struct TPngFile {
    bool Indexed = false;
    int BitDepth = 0;
    std::vector<png_color> Palette;
    TRgbPicture Picture;
};

// Decodes with libpng's simplified reader (RGB) and reads the colour table as the file has it.
TPngFile ReadPng(const fs::path& path) {
    TPngFile f;
    const std::string bytes = ReadText(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return f;
    f.Indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGB;
    f.Picture.Width = static_cast<int32_t>(image.width);
    f.Picture.Height = static_cast<int32_t>(image.height);
    f.Picture.Rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, f.Picture.Rgb.data(), 0, nullptr) == 0)
        return {};
    // The palette chunk itself: 8-bit indices, one entry per palette index of the game.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        f.BitDepth = png_get_bit_depth(png, info);
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count) != 0)
            f.Palette.assign(palette, palette + count);
    }
    if (file != nullptr)
        std::fclose(file);
    png_destroy_read_struct(&png, &info, nullptr);
    return f;
}

TEST_F(ProgramFilesTest, APngScreenshotHoldsExactlyTheBmpScreenshotsPixels) {
    struct Case {
        const char* Name;
        std::string Args;
    };
    const Case cases[] = {
        {"mid-jump", "--headless --script " + Demo("climb.txt") + " --frames 455"},
        {"game over", "--headless --script " + Demo("fall-and-restart.txt") + " --frames 900"},
        {"nothing presented yet", "--headless --script empty.txt"},
    };
    std::ofstream(Dir / "empty.txt").close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(Run(c.Args + " --screenshot shot.bmp"), 0) << Err;
        ASSERT_EQ(Run(c.Args + " --screenshot shot.PNG"), 0) << Err;
        const TRgbPicture bmp = ReadBmp(Dir / "shot.bmp");
        const TPngFile png = ReadPng(Dir / "shot.PNG");
        ASSERT_EQ(bmp.Width, 640);
        ASSERT_EQ(bmp.Height, 480);
        EXPECT_TRUE(png.Indexed);
        EXPECT_EQ(png.BitDepth, 8);
        EXPECT_EQ(png.Palette.size(), 256u);
        EXPECT_EQ(png.Picture.Width, bmp.Width);
        EXPECT_EQ(png.Picture.Height, bmp.Height);
        EXPECT_TRUE(png.Picture.Rgb == bmp.Rgb);
        // Every colour of the picture is one of the palette's.
        std::vector<bool> inPalette(1u << 24);
        for (const png_color& e : png.Palette)
            inPalette[size_t{e.red} << 16 | size_t{e.green} << 8 | e.blue] = true;
        size_t foreign = 0;
        for (size_t i = 0; i + 2 < png.Picture.Rgb.size(); i += 3) {
            const size_t rgb = size_t{png.Picture.Rgb[i]} << 16 |
                               size_t{png.Picture.Rgb[i + 1]} << 8 | png.Picture.Rgb[i + 2];
            if (!inPalette[rgb])
                ++foreign;
        }
        EXPECT_EQ(foreign, 0u);
    }
}

} // namespace

} // namespace lumo
