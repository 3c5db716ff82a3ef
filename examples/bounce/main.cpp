// The example's main program: the game's command line (--headless, --script, --frames, --trace,
// --screenshot as .bmp, the window options), the display it asks for, and the form run as the
// main form.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "BounceForm.h"
#include "app/CommandLine.h"
#include "app/Trace.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/headless/Screenshot.h"
#include "platform/display/headless/Script.h"
#include "platform/display/window/WindowDisplay.h"
#include "platform/forms/Application.h"
#include "platform/rtl/Exceptions.h"

using namespace lumo;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "bounce: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const TCommandLineResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.Ok)
        return Fail(parsed.Error);
    const TCommandLine& options = parsed.Options;
    if (options.Help) {
        std::fputs(HelpText().c_str(), stdout); // the game's text: the options are the same
        return 0;
    }
    if (options.Version) {
        std::fputs(("bounce, on the frame host of " + VersionText()).c_str(), stdout);
        return 0;
    }
    if (!options.Record.empty() || !options.DataDir.empty() || options.Timedemo)
        return Fail("--record, --data-dir and --timedemo are the game's own");

    std::optional<TScript> script;
    if (!options.Script.empty()) {
        try {
            script = LoadScript(options.Script);
        } catch (const Exception& e) {
            return Fail(e.Message());
        }
    }
    std::unique_ptr<IDisplayBackend> display;
    if (options.Headless) {
        display = MakeHeadless(script ? &*script : nullptr);
    } else {
        TWindowOptions windowOptions;
        windowOptions.Fullscreen = !options.Windowed;
        windowOptions.Scale = static_cast<int32_t>(options.Scale);
        windowOptions.IntegerScaling = options.IntegerScaling;
        windowOptions.Title = "Bounce";
        std::string error;
        display = TWindowDisplay::Open(windowOptions, error);
        if (!display)
            return Fail(error);
    }

    std::FILE* traceOut = nullptr;
    if (options.Trace == "-") {
        traceOut = stdout;
    } else if (!options.Trace.empty()) {
        traceOut = std::fopen(options.Trace.c_str(), "wb");
        if (traceOut == nullptr)
            return Fail("cannot write the trace file " + options.Trace);
    }
    SetCurrentDisplay(display.get());
    TFrameTrace trace(traceOut, options.Frames);
    int result = RunMain([&] {
        Application->Initialize();
        Application->CreateForm(BounceForm);
        if (BounceForm != nullptr)
            BounceForm->SetFrameObserver(&trace);
        Application->Run();
    });
    int traceError = 0;
    if (!CloseTrace(trace, traceOut, traceError) && result == 0)
        result = Fail(std::string("cannot write the trace: ") + std::strerror(traceError));
    if (!options.Screenshot.empty()) {
        try {
            WriteScreenshot(options.Screenshot, PresentedFrame(*display));
        } catch (const Exception& e) {
            if (result == 0)
                result = Fail(e.Message());
        }
    }
    SetCurrentDisplay(nullptr);
    return result;
}
