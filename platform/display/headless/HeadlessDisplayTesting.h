#pragma once
// What the headless display counts and where it can be made to refuse, for the project's own
// tests and benchmarks. Not installed: a game tests itself through scripts and traces.
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/display/headless/HeadlessDisplay.h"

namespace lumo {

struct THeadlessDisplayProbe {
    // TakeScreen and SetScreenSize answer false while refused.
    static void RefuseScreen(THeadlessDisplay& d, bool refused) { d.FScreenRefused = refused; }
    static void RefuseScreenSize(THeadlessDisplay& d, bool refused) { d.FSizeRefused = refused; }
    // Where the error dialog writes instead of standard error.
    static void SetErrorOutput(THeadlessDisplay& d, std::ostream& out) {
        d.FErrorOut = [&out](const std::string& line) { out << line << std::flush; };
    }

    static uint64_t Presents(const THeadlessDisplay& d) { return d.FPresents; }
    // Idle turns PeekMessage granted and messages it returned.
    static uint64_t IdleTurns(const THeadlessDisplay& d) { return d.FIdleTurns; }
    static uint64_t Messages(const THeadlessDisplay& d) { return d.FMessages; }
    static uint64_t Waits(const THeadlessDisplay& d) { return d.FWaits; }
    static const std::string& LastError(const THeadlessDisplay& d) { return d.FLastError; }
    static uint64_t Beeps(const THeadlessDisplay& d) { return d.FBeeps; }
    static uint64_t GdiFlips(const THeadlessDisplay& d) { return d.FGdiFlips; }
    static uint64_t EndExclusives(const THeadlessDisplay& d) { return d.FEndExclusives; }
    // The line of the script command that PeekMessage last carried out (0 before the first).
    static uint32_t ScriptLine(const THeadlessDisplay& d) {
        return d.FScript ? d.FScript->Line() : 0;
    }
};

} // namespace lumo
