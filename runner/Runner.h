#pragma once
/// \file
/// The program runner: everything a game's main program does besides saying which game it is.
/// It reads the command line (and answers --help and --version), opens the display (the window,
/// the headless one, or in a web page the page's canvas), loads the script and plays it headless
/// or in the window, records the session, keeps the player's data folder and the F8 screenshots,
/// writes the trace and the screenshot at exit, times the run for --timedemo, runs the main form
/// in the application's message loop and gives the program's exit code. Errors go to standard
/// error as "NAME: error: MESSAGE" (ReportError).
///
/// A game's main gives its facts and a function that creates its main form:
///
///     int main(int argc, char** argv) {
///         lumo::TProgram program;
///         program.Facts.Name = "mygame";
///         ...
///         program.CreateMainForm = [] {
///             lumo::Application->CreateForm(MyForm);
///             return MyForm;
///         };
///         return lumo::RunProgram(program, argc, argv);
///     }
#include <functional>
#include <memory>
#include <string>

#include "host/Lumoform.h"
#include "platform/display/DisplayBackend.h"
#include "runner/ProgramDescription.h"

namespace lumo {

/// A run as a program's own parts see it: made once the display, the trace and the data folder
/// are there, before the main form is created.
struct TRunContext {
    /// The display the game is shown on, for notes to the player (ShowScreenNote).
    IDisplayBackend& Display;
    /// The trace (and the frame limit of --frames): an observer of the program's own passes each
    /// frame on to it.
    IFrameObserver& Trace;
    /// The player's folder (--data-dir, else the default one in the window); empty: none, as in
    /// a headless run without --data-dir, a web page, or a program that keeps no files.
    std::string DataFolder;
    /// --headless: no window and no player, a virtual clock, input from the script alone. The
    /// run's picture and trace depend on the command only.
    bool Headless = false;
    /// A script played in the window: the run is watched, it is not the player's own game.
    bool Watched = false;
    /// --record: the session is kept, to be replayed from the very same start.
    bool Recorded = false;
};

/// A program's own part of a run beside its form, for instance what it keeps of the player's
/// between runs. The runner calls it on the game's thread.
class IProgramRun {
public:
    virtual ~IProgramRun() = default;
    /// The observer the main form tells of its frames instead of the trace; it passes each frame
    /// on to TRunContext::Trace. Null: the trace itself.
    virtual IFrameObserver* FrameObserver() { return nullptr; }
    /// The main form has been shown (its show handler ran); the message loop comes next.
    virtual void Started(TLumoform& Form) { (void)Form; }
    /// The message loop has ended, also when an exception ended it.
    virtual void Finished(TLumoform& Form) { (void)Form; }
};

/// A hint laid over the picture while When holds of the main form (after a game: what starts the
/// next one). A note to the player (ShowScreenNote) covers it for its time. A headless run, which
/// has no screen, shows none.
struct TProgramHint {
    /// The hint, as "Space: new game".
    std::string Text;
    /// The hint where the screen takes taps (a page), as "Space or tap: new game"; empty: Text.
    std::string TapText;
    /// Asked after every frame, on the game's thread; null: no hint.
    std::function<bool(TLumoform& Form)> When;
};

/// A program on the runner: its description (facts, offers, help), the function that creates its
/// main form and, optionally, its own part of a run and its hint.
struct TProgram : TProgramDescription {
    /// Creates the main form, as `Application->CreateForm(MyForm); return MyForm;` does; the
    /// runner shows it and runs the message loop.
    std::function<TLumoform*()> CreateMainForm;
    /// Called once a run, before the main form is created; may return null.
    std::function<std::unique_ptr<IProgramRun>(const TRunContext& Run)> OnRun;
    /// The hint over the picture; none by default.
    TProgramHint Hint;
};

/// Sets the program's facts (SetProgramFacts), then runs it with main's arguments and returns
/// main's result: 0 a normal end; 1 an exception ended a frame, a headless run showed the error
/// dialog, or the trace or the screenshot could not be written; 2 a bad command line or script, an
/// output that cannot be opened, or no display. In a web page the browser's frames turn the
/// message loop after this has returned (0): the page is told the result at the run's end, and
/// may start the program again from there (Program and the arguments are kept).
int RunProgram(const TProgram& Program, int argc, char** argv);

} // namespace lumo
