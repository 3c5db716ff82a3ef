// The screenshot keys of the window backend on a private Xvfb server: F8 and Print Screen call
// the screenshot hook and reach no form, other keys pass on as before, and without a hook the
// two keys are ordinary keys again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/window/WindowDisplay.h"
#include "platform/display/window/WindowTestEvents.h"
#include "tests/window/XvfbServer.h"

namespace lumo {

#if defined(__SANITIZE_ADDRESS__)
// The sound system's D-Bus client keeps a buffer for the life of the process; not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace {

// The key-down messages the display hands out for the events queued so far.
std::vector<WPARAM> KeyDowns(TWindowDisplay& display) {
    std::vector<WPARAM> keys;
    TMsg msg;
    while (display.PeekMessage(msg))
        if (msg.message == WM_KEYDOWN)
            keys.push_back(msg.wParam);
    return keys;
}

TEST(ScreenshotKey, F8AndPrintScreenTakeAScreenshotInsteadOfReachingTheForm) {
    if (!TXvfbServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TXvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(1024, 768, error)) << error;
    setenv("DISPLAY", server.Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");

    int shots = 0;
    TWindowOptions options;
    options.Fullscreen = false;
    options.Scale = 1;
    options.WindowClass = "io.example.test";
    std::unique_ptr<TWindowDisplay> display = TWindowDisplay::Open(options, error);
    ASSERT_TRUE(display) << error;
    display->SetScreenshotHandler([&shots] { ++shots; });
    const HWND window = display->CreateWindowHandle();
    display->ShowWindow(window);
    KeyDowns(*display);

    ASSERT_TRUE(windowtest::PushKey(window, true, "F8"));
    ASSERT_TRUE(windowtest::PushKey(window, true, "F8", 0, true)); // held: one picture only
    ASSERT_TRUE(windowtest::PushKey(window, true, "PrintScreen"));
    ASSERT_TRUE(windowtest::PushKey(window, true, "Space"));
    ASSERT_TRUE(windowtest::PushKey(window, true, "F12"));
    EXPECT_EQ(KeyDowns(*display), (std::vector<WPARAM>{32, 123}));
    EXPECT_EQ(shots, 2);

    display.reset();
    display = TWindowDisplay::Open(options, error); // no handler: the program takes none
    ASSERT_TRUE(display) << error;
    const HWND again = display->CreateWindowHandle();
    display->ShowWindow(again);
    KeyDowns(*display);
    ASSERT_TRUE(windowtest::PushKey(again, true, "F8"));
    EXPECT_EQ(KeyDowns(*display), (std::vector<WPARAM>{119}));
}

} // namespace

} // namespace lumo
