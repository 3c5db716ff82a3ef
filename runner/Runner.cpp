#include "runner/Runner.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A run from its set-up to its end, its fields named as the set-up's locals. In a page the
// browser's frames turn the message loop after RunProgram has returned, so the run lives on the
// heap until its end (End) has run.
struct TRun {
    TRun(const TProgram& Given, int argc, char** argv) : Program(Given), Args(argv, argv + argc) {}
    // The set-up; main's result when the run ends before its loop (help, version, a bad command
    // line, an output that cannot be opened), which Ready then tells.
    int Start();
    // The set-up is whole (the trace, made last, is there): the loop comes next.
    bool Ready() const { return trace.has_value(); }
    // Loop for RunLoop: the main form made and shown, and the message loop.
    void Loop();
    // Ended for RunLoop: the loop's end, the outputs written and main's result.
    int End(std::exception_ptr Escaped);
    // Another run of the same program with the same command line.
    std::function<void()> Again() const;

    const TProgram Program; // main's may be gone when a page's run ends
    const std::vector<std::string> Args;
    TCommandLine options;
    std::string dataFolder;
    std::optional<TScript> script;
    // Declared before the display that its notes go to, so that it goes after it.
    std::optional<THintNotes> hint;
    std::unique_ptr<IDisplayBackend> display;
    const THeadlessDisplay* headless = nullptr;
    IDisplayBackend* top = nullptr;
    std::unique_ptr<IDisplayBackend> replay;
    std::unique_ptr<IDisplayBackend> recording;
    TTraceOutput traceOut;
    std::optional<TFrameTrace> trace;
    std::unique_ptr<IProgramRun> own;
    IFrameObserver* observer = nullptr;
    std::optional<THintObserver> hintObserver;
    bool pngShot = false;
    bool bmpShot = false;
    TLumoform* form = nullptr;
    bool looping = false; // the loop has begun: it has a time and an end to tell the program of
    std::chrono::steady_clock::time_point start;
    double loopSeconds = 0.0;
};

} // namespace

int TRun::Start() {
    SetProgramFacts(Program.Facts);
    const TProgramOffers& offers = Program.Offers;
    const TCommandLineResult parsed = ParseCommandLine(
        std::vector<std::string>(Args.begin() + (Args.empty() ? 0 : 1), Args.end()), offers,
        Program.Facts.Name);
    if (!parsed.Ok)
        return Fail(parsed.Error);
    options = parsed.Options;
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
    dataFolder = options.DataDir;
    if (!dataFolder.empty()) {
        std::string error;
        if (!MakeFolders(dataFolder, error))
            return Fail(error);
    } else if (!options.Headless && offers.DataFolder) {
        dataFolder = DefaultDataFolder();
    }

    if (!options.Script.empty()) {
        try {
            script = LoadScript(options.Script);
        } catch (const Exception& e) {
            return Fail(e.Message());
        }
    }
    // The display the game runs on, innermost first: headless or the window; a script played in
    // the window; the recording around all of it, so that it keeps what the game saw.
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
            display->SetScreenshotHandler([this] {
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
    top = display.get();
    if (!options.Headless && script) {
        replay = OpenReplay(*display, std::move(*script), !options.Timedemo);
        if (replay)
            top = replay.get();
    }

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
    trace.emplace(traceOut.Stream(), options.Frames);
    // A script watched in the window is not the player's game; a recorded one starts as its
    // replay will.
    const TRunContext context{.Display = hint ? *hint : *display,
                              .Trace = *trace,
                              .DataFolder = dataFolder,
                              .Headless = options.Headless,
                              .Watched = !options.Headless && !options.Script.empty(),
                              .Recorded = !options.Record.empty()};
    own = Program.OnRun ? Program.OnRun(context) : nullptr;
    observer = own && own->FrameObserver() ? own->FrameObserver() : &*trace;
    if (hint) {
        hintObserver.emplace(*observer, *hint, Program.Hint.When);
        observer = &*hintObserver;
    }
    pngShot = IsPngFileName(options.Screenshot);
    bmpShot = !options.Screenshot.empty() && !pngShot;
    return 0;
}

void TRun::Loop() {
    Application->Initialize();
    form = Program.CreateMainForm ? Program.CreateMainForm() : nullptr;
    if (form != nullptr)
        form->SetFrameObserver(observer);
    // Shown here (Run would show it first) so that --timedemo times the message loop alone, not
    // the set-up of the display and the image.
    if (Application->MainForm() != nullptr)
        Application->MainForm()->Show();
    if (own && form != nullptr)
        own->Started(*form);
    start = std::chrono::steady_clock::now();
    looping = true;
    Application->Run();
}

int TRun::End(std::exception_ptr Escaped) {
    // The run-time's end of main (RunMain), for what escaped the set-up or the loop.
    const int code = RunMain([&] {
        if (looping) {
            loopSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (own && form != nullptr)
                own->Finished(*form);
        }
        if (Escaped)
            std::rethrow_exception(Escaped);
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
    if (!CloseTrace(*trace, traceOut, traceError)) {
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
            loopSeconds > 0.0 ? static_cast<double>(trace->Frames()) / loopSeconds : 0.0;
        std::printf("timedemo: %llu frames, %.3f s, %.1f frames/s\n",
                    static_cast<unsigned long long>(trace->Frames()), loopSeconds, rate);
    }
    SetCurrentDisplay(nullptr);
    return result;
}

std::function<void()> TRun::Again() const {
    return [program = Program, args = Args] {
        std::vector<std::string> kept = args;
        std::vector<char*> argv;
        for (std::string& arg : kept)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        RunProgram(program, static_cast<int>(kept.size()), argv.data());
    };
}

int RunProgram(const TProgram& Program, int argc, char** argv) {
    auto run = std::make_shared<TRun>(Program, argc, argv);
    if (const int code = run->Start(); !run->Ready())
        return EndProgram(code, run->Again());
    return RunLoop([&run] { run->Loop(); },
                   [run](std::exception_ptr Escaped) {
                       const int result = run->End(Escaped);
                       return EndProgram(result, run->Again());
                   });
}

} // namespace lumo
