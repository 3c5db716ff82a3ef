// The main program: reads the command line, opens the display (a window, or the headless one),
// creates the game form as the main form and runs the application.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Trace.h"
#include "game/Form1.h"
#include "platform/display/headless/FrameConvert.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/headless/Screenshot.h"
#include "platform/display/headless/Script.h"
#include "platform/display/session/RecordingDisplay.h"
#include "platform/display/session/ReplayDisplay.h"
#include "platform/display/window/WindowDisplay.h"
#include "platform/forms/Application.h"
#include "platform/rtl/Exceptions.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "lumojump: %s\n", message.c_str());
    return 2;
}

// The picture the display showed last, through its palette; empty (a black screenshot) before
// the first.
TFrame LastPicture(IDisplayBackend& display) {
    TFrame frame;
    TPresentedPicture p;
    if (!display.PresentedPicture(p) || p.Pixels == nullptr || p.Palette == nullptr ||
        p.Width <= 0 || p.Height <= 0)
        return frame;
    frame.Width = p.Width;
    frame.Height = p.Height;
    frame.Pixels.resize(static_cast<size_t>(p.Width) * static_cast<size_t>(p.Height));
    ConvertPicture(p.Pixels, p.Width, p.Width, p.Height, p.Palette, frame.Pixels.data());
    return frame;
}

} // namespace

int main(int argc, char** argv) {
    const TCommandLineResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.Ok)
        return Fail(parsed.Error);
    const TCommandLine& options = parsed.Options;
    if (options.Help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::fputs(VersionText().c_str(), stdout); // the text ends its own line
        return 0;
    }

    std::optional<TScript> script;
    if (!options.Script.empty()) {
        try {
            script = LoadScript(options.Script);
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.Message().c_str());
            return 2;
        }
    }
    // The display the game runs on, innermost first: headless or the window; a script played in
    // the window; the recording around all of it, so that it keeps what the game saw.
    std::unique_ptr<IDisplayBackend> display;
    if (options.Headless) {
        display = MakeHeadless(script ? &*script : nullptr);
    } else {
        TWindowOptions windowOptions;
        windowOptions.Fullscreen = !options.Windowed;
        windowOptions.Scale = static_cast<int32_t>(options.Scale);
        windowOptions.IntegerScaling = options.IntegerScaling;
        std::string error;
        display = TWindowDisplay::Open(windowOptions, error);
        if (!display)
            return Fail(error);
    }
    std::unique_ptr<TReplayDisplay> replay;
    if (!options.Headless && script)
        replay = std::make_unique<TReplayDisplay>(*display, std::move(*script), !options.Timedemo);
    IDisplayBackend* top = replay ? replay.get() : display.get();
    std::unique_ptr<TRecordingDisplay> recording;

    std::FILE* traceOut = nullptr;
    if (options.Trace == "-") {
        traceOut = stdout;
    } else if (!options.Trace.empty()) {
        traceOut = std::fopen(options.Trace.c_str(), "wb");
        if (traceOut == nullptr)
            return Fail("cannot write the trace file " + options.Trace);
    }
    if (!options.Screenshot.empty()) {
        // Refused before anything starts, like every other bad option; "ab" leaves an existing
        // file as it is until the picture is written at exit.
        std::FILE* probe = std::fopen(options.Screenshot.c_str(), "ab");
        if (probe == nullptr)
            return Fail("cannot write the screenshot file " + options.Screenshot);
        std::fclose(probe);
    }
    // Last of the outputs: its clock starts here, when the game is about to be made.
    if (!options.Record.empty()) {
        std::string error;
        recording = TRecordingDisplay::Open(*top, options.Record, error);
        if (!recording)
            return Fail(error);
        top = recording.get();
    }
    SetCurrentDisplay(top);
    TFrameTrace trace(traceOut, options.Frames);
    double loopSeconds = 0.0;

    const int code = RunMain([&] {
        Application->Initialize();
        Application->CreateForm(Form1);
        if (Form1 != nullptr)
            Form1->SetFrameObserver(&trace);
        // Shown here (Run would show it first) so that --timedemo times the message loop alone,
        // not the set-up of the display and the image.
        if (Application->MainForm() != nullptr)
            Application->MainForm()->Show();
        const auto start = std::chrono::steady_clock::now();
        try {
            Application->Run();
        } catch (...) {
            loopSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            throw;
        }
        loopSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });

    if (recording)
        recording->Finish();
    // A trace that did not reach its file fails the run the way a screenshot that could not be
    // written does: a checker reading it must not take a cut trace for a whole one.
    int result = code;
    int traceError = 0;
    bool traceWritten = trace.Finish(traceError);
    if (traceOut != nullptr && traceOut != stdout && std::fclose(traceOut) != 0 && traceWritten) {
        traceWritten = false;
        traceError = errno;
    }
    if (!traceWritten) {
        std::fprintf(stderr, "lumojump: cannot write the trace %s: %s\n",
                     options.Trace == "-" ? "to standard output" : options.Trace.c_str(),
                     std::strerror(traceError));
        if (result == 0)
            result = 1;
    }
    if (!options.Screenshot.empty()) {
        try {
            WriteScreenshot(options.Screenshot, LastPicture(*display));
        } catch (const Exception& e) {
            std::fprintf(stderr, "lumojump: %s\n", e.Message().c_str());
            if (result == 0)
                result = 1;
        }
    }
    if (options.Timedemo) {
        const double rate =
            loopSeconds > 0.0 ? static_cast<double>(trace.Frames()) / loopSeconds : 0.0;
        std::printf("timedemo: %llu frames, %.3f s, %.1f frames/s\n",
                    static_cast<unsigned long long>(trace.Frames()), loopSeconds, rate);
    }
    SetCurrentDisplay(nullptr);
    return result;
}
