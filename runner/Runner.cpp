#include "runner/Runner.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/headless/Screenshot.h"
#include "platform/display/headless/Script.h"
#include "platform/files/AtomicFile.h"
#include "platform/forms/Application.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Program.h"
#include "platform/rtl/Utf8Path.h"
#include "runner/CommandLine.h"
#include "runner/HintNote.h"
#include "runner/Platform.h"
#include "runner/PngScreenshot.h"
#include "runner/ScreenNote.h"
#include "runner/Trace.h"

namespace lumo {

namespace {

int Fail(const std::string& message) {
    ReportError(message);
    return 2;
}

std::string FileNameOf(const std::string& path) {
    return Utf8FromPath(PathFromUtf8(path).filename());
}

// Passes each frame on, then asks the program whether its hint stands over the picture.
class THintObserver final : public IFrameObserver {
public:
    THintObserver(IFrameObserver& Next, THintNotes& Notes,
                  const std::function<bool(TLumoform&)>& When)
        : FNext(Next), FNotes(Notes), FWhen(When) {}
    void FrameDone(TLumoform& Form) override {
        FNext.FrameDone(Form);
        FNotes.Update(FWhen(Form));
    }

private:
    IFrameObserver& FNext;
    THintNotes& FNotes;
    const std::function<bool(TLumoform&)>& FWhen;
};

} // namespace

int RunProgram(const TProgram& Program, int argc, char** argv) {
    SetProgramFacts(Program.Facts);
    const TProgramOffers& offers = Program.Offers;
    const TCommandLineResult parsed = ParseCommandLine(argc, argv, offers, Program.Facts.Name);
    if (!parsed.Ok)
        return Fail(parsed.Error);
    const TCommandLine& options = parsed.Options;
    if (options.Help) {
        std::fputs(HelpText(Program).c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::fputs(VersionText(Program.Facts).c_str(), stdout);
        return 0;
    }

    // The player's folder for the program's files and the screenshots. Headless runs keep nothing
    // unless asked, so that their traces depend on the command alone.
    std::string dataFolder = options.DataDir;
    if (!dataFolder.empty()) {
        std::string error;
        if (!MakeFolders(dataFolder, error))
            return Fail(error);
    } else if (!options.Headless && offers.DataFolder) {
        dataFolder = DefaultDataFolder();
    }

    std::optional<TScript> script;
    if (!options.Script.empty()) {
        try {
            script = LoadScript(options.Script);
        } catch (const Exception& e) {
            return Fail(e.Message());
        }
    }
    // The display the game runs on, innermost first: headless or the window; a script played in
    // the window; the recording around all of it, so that it keeps what the game saw.
    // Declared before the display that its notes go to, so that it goes after it.
    std::optional<THintNotes> hint;
    std::unique_ptr<IDisplayBackend> display;
    const THeadlessDisplay* headless = nullptr;
    if (options.Headless) {
        auto made = MakeHeadless(script ? &*script : nullptr);
        headless = made.get();
        display = std::move(made);
    } else {
        TScreenRequest screen;
        screen.Fullscreen = !options.Windowed;
        screen.Scale = static_cast<int32_t>(options.Scale);
        screen.IntegerScaling = options.IntegerScaling;
        screen.Title = Program.Facts.Title;
        screen.AppId = Program.Facts.AppId;
        std::string error;
        display = OpenScreen(screen, error);
        if (!display)
            return Fail(error);
        if (Program.Hint.When) {
            const TProgramHint& h = Program.Hint;
            hint.emplace(*display, ScreenTakesTaps() && !h.TapText.empty() ? h.TapText : h.Text);
        }
        // F8 and Print Screen: the picture saved by one naming rule on every platform, its path
        // on standard output and a note on the screen (a page then downloads the file).
        if (offers.DataFolder && offers.PngScreenshots)
            display->SetScreenshotHandler([&display, &hint, &dataFolder] {
                IDisplayBackend& notes = hint ? *hint : *display;
                const std::string folder = ScreenshotFolder(dataFolder);
                std::string path;
                std::string why = "no folder for screenshots (neither XDG_DATA_HOME nor HOME)";
                if (!folder.empty() && SaveDatedScreenshot(folder, *display, path, why)) {
                    std::printf("%s\n", path.c_str());
                    std::fflush(stdout);
                    OfferFile(path);
                    ShowScreenNote(notes, "Screenshot saved: " + FileNameOf(path));
                } else {
                    ReportError(why);
                    ShowScreenNote(notes, "Screenshot not saved: " + why);
                }
            });
    }
    IDisplayBackend* top = display.get();
    std::unique_ptr<IDisplayBackend> replay;
    if (!options.Headless && script) {
        replay = OpenReplay(*display, std::move(*script), !options.Timedemo);
        if (replay)
            top = replay.get();
    }
    std::unique_ptr<IDisplayBackend> recording;

    TTraceOutput traceOut;
    if (int error = 0; !traceOut.Open(options.Trace, error))
        return Fail("cannot write the trace file " + options.Trace + ": " + std::strerror(error));
    if (!options.Screenshot.empty()) {
        // Refused before anything starts, like every other bad option; "ab" leaves an existing
        // file as it is until the picture is written at exit.
        std::FILE* probe = std::fopen(options.Screenshot.c_str(), "ab");
        if (probe == nullptr)
            return Fail("cannot write the screenshot file " + options.Screenshot + ": " +
                        std::strerror(errno));
        std::fclose(probe);
    }
    // Last of the outputs: its clock starts here, when the game is about to be made.
    if (!options.Record.empty()) {
        std::string error;
        recording = OpenRecording(*top, options.Record, error);
        if (!recording)
            return Fail(error);
        top = recording.get();
    }
    SetCurrentDisplay(top);
    TFrameTrace trace(traceOut.Stream(), options.Frames);
    // A script watched in the window is not the player's game; a recorded one starts as its
    // replay will.
    const TRunContext context{.Display = hint ? *hint : *display,
                              .Trace = trace,
                              .DataFolder = dataFolder,
                              .Headless = options.Headless,
                              .Watched = !options.Headless && !options.Script.empty(),
                              .Recorded = !options.Record.empty()};
    std::unique_ptr<IProgramRun> own = Program.OnRun ? Program.OnRun(context) : nullptr;
    IFrameObserver* observer = own && own->FrameObserver() ? own->FrameObserver() : &trace;
    std::optional<THintObserver> hintObserver;
    if (hint) {
        hintObserver.emplace(*observer, *hint, Program.Hint.When);
        observer = &*hintObserver;
    }
    const bool pngShot = IsPngFileName(options.Screenshot);
    const bool bmpShot = !options.Screenshot.empty() && !pngShot;
    double loopSeconds = 0.0;

    const int code = RunMain([&] {
        Application->Initialize();
        TLumoform* form = Program.CreateMainForm ? Program.CreateMainForm() : nullptr;
        if (form != nullptr)
            form->SetFrameObserver(observer);
        // Shown here (Run would show it first) so that --timedemo times the message loop alone,
        // not the set-up of the display and the image.
        if (Application->MainForm() != nullptr)
            Application->MainForm()->Show();
        if (own && form != nullptr)
            own->Started(*form);
        const auto start = std::chrono::steady_clock::now();
        try {
            Application->Run();
        } catch (...) {
            loopSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (own && form != nullptr)
                own->Finished(*form);
            throw;
        }
        loopSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (own && form != nullptr)
            own->Finished(*form);
    });
    own.reset();

    // A trace that did not reach its file fails the run the way a screenshot that could not be
    // written does: a checker reading it must not take a cut trace for a whole one.
    int result = code;
    // Headless, the error dialog is a line nobody answered: the run goes on as the dialog's OK
    // would let it, but a failure must not pass as success (a CI job of a game whose image is
    // missing).
    if (headless != nullptr && headless->ErrorDialogs() > 0 && result == 0)
        result = 1;
    int traceError = 0;
    if (!CloseTrace(trace, traceOut, traceError)) {
        ReportError("cannot write the trace " +
                    (options.Trace == "-" ? std::string("to standard output") : options.Trace) +
                    ": " + std::strerror(traceError));
        if (result == 0)
            result = 1;
    }
    if (pngShot) {
        std::string error;
        if (!WritePngScreenshot(options.Screenshot, *display, error)) {
            ReportError(error);
            if (result == 0)
                result = 1;
        }
    } else if (bmpShot) {
        try {
            WriteScreenshot(options.Screenshot, PresentedFrame(*display));
        } catch (const Exception& e) {
            ReportError(e.Message());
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
    return EndProgram(result);
}

} // namespace lumo
