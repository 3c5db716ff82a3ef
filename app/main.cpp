// The main program: reads the command line, opens the display (a window, the page's canvas when
// built for the web, or the headless one), creates the game form as the main form and runs the
// application.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/BestScoreKeeper.h"
#include "app/CommandLine.h"
#include "app/PngScreenshot.h"
#include "app/ScreenNote.h"
#include "app/Trace.h"
#include "game/Form1.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/headless/Screenshot.h"
#include "platform/display/headless/Script.h"
#ifdef __EMSCRIPTEN__
#include "app/PageBestScore.h"
#include "platform/display/browser/BrowserDisplay.h"
#else
#include "platform/display/session/RecordingDisplay.h"
#include "platform/display/session/ReplayDisplay.h"
#include "platform/display/window/WindowDisplay.h"
#endif
#include "platform/files/AtomicFile.h"
#include "platform/files/UserData.h"
#include "platform/forms/Application.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Program.h"

using namespace lumo;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "lumojump: %s\n", message.c_str());
    return 2;
}

#ifndef __EMSCRIPTEN__
std::string FileNameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}
#endif

// Who the game is to the layers below it: its name in messages, its window, its folders and what
// a controller's buttons and a tap on the page stand for.
void SetGameFacts() {
    TProgramFacts facts;
    facts.Name = "lumojump";
    facts.Title = "lumojump";
    facts.AppId = LUMO_APP_ID;
    facts.DataFolderName = "lumojump";
    facts.IconFile = "lumojump-icon.bmp";
    facts.VersionText = VersionText();
    auto pad = [&facts](TPadButton button, WPARAM key) {
        facts.PadKeys[static_cast<size_t>(button)] = static_cast<uint32_t>(key);
    };
    pad(TPadButton::South, VK_SPACE);
    pad(TPadButton::Start, VK_SPACE);
    pad(TPadButton::Back, VK_ESCAPE);
    pad(TPadButton::Up, VK_UP);
    pad(TPadButton::Down, VK_DOWN);
    pad(TPadButton::Left, VK_LEFT);
    pad(TPadButton::Right, VK_RIGHT);
    facts.TapKey = VK_SPACE;
    SetProgramFacts(facts);
}

} // namespace

int main(int argc, char** argv) {
    SetGameFacts();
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

    // The player's folder for the best score and screenshots. Headless runs keep nothing unless
    // asked, so that their traces depend on the command alone.
    std::string dataFolder = options.DataDir;
    if (!dataFolder.empty()) {
        std::string error;
        if (!MakeFolders(dataFolder, error))
            return Fail(error);
    } else if (!options.Headless) {
#ifndef __EMSCRIPTEN__
        // A page's files live in memory and go with it: in a browser there is nothing to keep.
        dataFolder = UserDataFolder();
#endif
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
#ifdef __EMSCRIPTEN__
        std::string error;
        display = TBrowserDisplay::Open(error);
#else
        TWindowOptions windowOptions;
        windowOptions.Fullscreen = !options.Windowed;
        windowOptions.Scale = static_cast<int32_t>(options.Scale);
        windowOptions.IntegerScaling = options.IntegerScaling;
        windowOptions.OnScreenshotKey = [&display, &dataFolder] {
            std::string path;
            std::string error = "no folder for screenshots (neither XDG_DATA_HOME nor HOME)";
            if (!dataFolder.empty() && SaveDatedScreenshot(dataFolder, *display, path, error)) {
                std::printf("%s\n", path.c_str());
                std::fflush(stdout);
                ShowScreenNote(*display, "Screenshot saved: " + FileNameOf(path));
            } else {
                std::fprintf(stderr, "lumojump: %s\n", error.c_str());
                ShowScreenNote(*display, "Screenshot not saved: " + error);
            }
        };
        std::string error;
        display = TWindowDisplay::Open(windowOptions, error);
#endif
        if (!display)
            return Fail(error);
    }
    IDisplayBackend* top = display.get();
#ifndef __EMSCRIPTEN__
    std::unique_ptr<TReplayDisplay> replay;
    if (!options.Headless && script) {
        replay = std::make_unique<TReplayDisplay>(*display, std::move(*script), !options.Timedemo);
        top = replay.get();
    }
    std::unique_ptr<TRecordingDisplay> recording;
#endif

    std::FILE* traceOut = nullptr;
    if (options.Trace == "-") {
        traceOut = stdout;
    } else if (!options.Trace.empty()) {
        traceOut = std::fopen(options.Trace.c_str(), "wb");
        if (traceOut == nullptr)
            return Fail("cannot write the trace file " + options.Trace + ": " +
                        std::strerror(errno));
    }
    if (!options.Screenshot.empty()) {
        // Refused before anything starts, like every other bad option; "ab" leaves an existing
        // file as it is until the picture is written at exit.
        std::FILE* probe = std::fopen(options.Screenshot.c_str(), "ab");
        if (probe == nullptr)
            return Fail("cannot write the screenshot file " + options.Screenshot + ": " +
                        std::strerror(errno));
        std::fclose(probe);
    }
#ifndef __EMSCRIPTEN__
    // Last of the outputs: its clock starts here, when the game is about to be made.
    if (!options.Record.empty()) {
        std::string error;
        recording = TRecordingDisplay::Open(*top, options.Record, error);
        if (!recording)
            return Fail(error);
        top = recording.get();
    }
#endif
    SetCurrentDisplay(top);
    TFrameTrace trace(traceOut, options.Frames);
    std::optional<TBestScoreStore> bestStore;
    std::optional<TBestScoreKeeper> bestKeeper;
    // A script watched in the window is not the player's game: it keeps no best score. A
    // recorded game starts from the form's own best (0), as its headless replay will, so that
    // the replay shows the same score lines; a higher best is still kept at its end.
    const bool watching = !options.Headless && !options.Script.empty();
    const bool recorded = !options.Record.empty();
#ifdef __EMSCRIPTEN__
    // A page keeps its best score in the browser's storage (unless --data-dir names a folder);
    // the headless page keeps none, as --headless does.
    std::optional<TPageBestScoreStore> pageStore;
    if (!options.Headless && dataFolder.empty()) {
        pageStore.emplace();
        bestKeeper.emplace(*pageStore, &trace,
                           [&display](const std::string& note) { ShowScreenNote(*display, note); });
    }
#endif
    if (!dataFolder.empty() && !watching) {
        bestStore.emplace(dataFolder);
        bestKeeper.emplace(*bestStore, &trace,
                           [&display](const std::string& note) { ShowScreenNote(*display, note); });
    }
    const bool pngShot = IsPngFileName(options.Screenshot);
    const bool bmpShot = !options.Screenshot.empty() && !pngShot;
    double loopSeconds = 0.0;

    const int code = RunMain([&] {
        Application->Initialize();
        Application->CreateForm(Form1);
        if (Form1 != nullptr)
            Form1->SetFrameObserver(bestKeeper ? static_cast<IFrameObserver*>(&*bestKeeper)
                                               : &trace);
        // Shown here (Run would show it first) so that --timedemo times the message loop alone,
        // not the set-up of the display and the image.
        if (Application->MainForm() != nullptr)
            Application->MainForm()->Show();
        if (bestKeeper && Form1 != nullptr && !recorded)
            bestKeeper->Seed(*Form1);
        const auto start = std::chrono::steady_clock::now();
        try {
            Application->Run();
        } catch (...) {
            loopSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (bestKeeper && Form1 != nullptr)
                bestKeeper->Finish(*Form1);
            throw;
        }
        loopSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (bestKeeper && Form1 != nullptr)
            bestKeeper->Finish(*Form1);
    });

#ifndef __EMSCRIPTEN__
    if (recording)
        recording->Finish();
#endif
    // A trace that did not reach its file fails the run the way a screenshot that could not be
    // written does: a checker reading it must not take a cut trace for a whole one.
    int result = code;
    int traceError = 0;
    if (!CloseTrace(trace, traceOut, traceError)) {
        std::fprintf(stderr, "lumojump: cannot write the trace %s: %s\n",
                     options.Trace == "-" ? "to standard output" : options.Trace.c_str(),
                     std::strerror(traceError));
        if (result == 0)
            result = 1;
    }
    if (pngShot) {
        std::string error;
        if (!WritePngScreenshot(options.Screenshot, *display, error)) {
            std::fprintf(stderr, "lumojump: %s\n", error.c_str());
            if (result == 0)
                result = 1;
        }
    } else if (bmpShot) {
        try {
            WriteScreenshot(options.Screenshot, PresentedFrame(*display));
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
#ifdef __EMSCRIPTEN__
    // In a page main has slept through Asyncify: its return value would reach no one, exit does.
    std::exit(result);
#else
    return result;
#endif
}
