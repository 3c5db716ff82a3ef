#include <gtest/gtest.h>

#include "tests/support/EnvVar.h"
#include "tests/support/ProgramFactsScope.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/display/window/PresentPath.h"
#include "platform/display/window/WindowDisplayTesting.h"

namespace lumo {

namespace {

TEST(PresentPath, SoftwareRasterisersAreKnownByName) {
    struct {
        const char* Renderer;
        bool Software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) HD Graphics (Software Rasterizer)", true},
        {"Mesa X11 swrast", true},
        {"", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSoftwareGlRenderer(c.Renderer), c.Software) << c.Renderer;
}

TEST(PresentPath, OverrideIsSurfaceGpuOrNothing) {
    std::optional<TPresentPath> path;
    EXPECT_TRUE(ParsePresentPathOverride(nullptr, path));
    EXPECT_FALSE(path);
    EXPECT_TRUE(ParsePresentPathOverride("", path));
    EXPECT_FALSE(path);
    EXPECT_TRUE(ParsePresentPathOverride("surface", path));
    EXPECT_EQ(path, TPresentPath::Surface);
    EXPECT_TRUE(ParsePresentPathOverride("gpu", path));
    EXPECT_EQ(path, TPresentPath::Gpu);
    EXPECT_FALSE(ParsePresentPathOverride("GPU", path));
    EXPECT_FALSE(ParsePresentPathOverride("opengl", path));
}

TEST(WindowDisplayOpen, WithoutADisplaySaysSoAndPointsToHeadless) {
    TEnvVar x11("DISPLAY", nullptr);
    TEnvVar wayland("WAYLAND_DISPLAY", nullptr);
    TEnvVar driver("SDL_VIDEODRIVER", nullptr);
    std::string error;
    EXPECT_EQ(TWindowDisplay::Open(TWindowOptions{}, error), nullptr);
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(WindowDisplayOpen, RefusesBadOptionsBeforeTouchingTheDisplay) {
    std::string error;
    TWindowOptions options;
    options.Scale = 9;
    EXPECT_EQ(TWindowDisplay::Open(options, error), nullptr);
    EXPECT_NE(error.find("scale 9"), std::string::npos) << error;
    options.Scale = -1;
    EXPECT_EQ(TWindowDisplay::Open(options, error), nullptr);
    EXPECT_NE(error.find("scale -1"), std::string::npos) << error;

    TEnvVar renderer("LUMO_RENDERER", "vulkan");
    EXPECT_EQ(TWindowDisplay::Open(TWindowOptions{}, error), nullptr);
    EXPECT_NE(error.find("LUMO_RENDERER"), std::string::npos) << error;
}

// SDL's video driver without a screen has a window surface and no accelerated renderer: the
// GPU path asked for gives way to the surface, with one line that says so; nothing else warns.
TEST(WindowDisplayOpen, APathThatCannotShowAPictureGivesWayAndSaysSo) {
    TEnvVar driver("SDL_VIDEODRIVER", "dummy");
    const TProgramFactsScope facts(FactsNamed("somegame"));
    struct {
        const char* Renderer;
        TPresentPath Path;
        const char* Stderr; // its start
    } cases[] = {
        {"gpu", TPresentPath::Surface,
         "somegame: warning: LUMO_RENDERER=gpu cannot show a picture here (no accelerated "
         "renderer: "},
        {"surface", TPresentPath::Surface, ""},
        {"", TPresentPath::Surface, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Renderer);
        TEnvVar renderer("LUMO_RENDERER", c.Renderer);
        std::string error;
        testing::internal::CaptureStderr();
        auto d = TWindowDisplay::Open(TWindowOptions{}, error);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(d, nullptr) << error;
        EXPECT_EQ(TWindowDisplayProbe::Path(*d), c.Path) << TWindowDisplayProbe::PathReason(*d);
        EXPECT_EQ(err.substr(0, std::string(c.Stderr).size()), c.Stderr) << err;
        if (*c.Stderr != '\0')
            EXPECT_NE(err.find("); using the window surface\n"), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}

} // namespace

} // namespace lumo
