#pragma once
// The program's message loop turned from the browser: a page's code must return to the browser
// after every frame, and cannot wait inside one. The end of a program, and a new run of it, are
// the page's too.
#include <exception>
#include <functional>

namespace lumo {

class TBrowserDisplay;

// Turns a loop from the browser and returns at once: the first turn comes from the browser. Turn
// is one turn and returns false once the loop has ended; Ended runs once after the last turn,
// with the exception that escaped a turn (null when none). With Screen each animation frame runs
// turns until Screen's frame is over (TBrowserDisplay::BeginFrame, FrameOver); without one (a
// headless run on its virtual clock) the turns run as fast as they go. Either way the page gets
// its own turn every few milliseconds. One loop at a time: EInvalidOperation while one runs.
void RunPageLoop(TBrowserDisplay* Screen, std::function<bool()> Turn,
                 std::function<void(std::exception_ptr)> Ended);

// The program has ended with Code: the page is told (its Module.lumoEnded(Code)), and Again, when
// given, is what the page's lumo_page_again() runs for a new run, once.
void EndPageProgram(int Code, std::function<void()> Again);

} // namespace lumo
