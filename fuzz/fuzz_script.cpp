// libFuzzer target: the headless input script's parser. Any text either parses or raises
// EScriptError with a "FILE:LINE: problem" or "FILE: problem" message; a parsed script holds only
// values the player can reach.
// Also compiled into the headless tests, which replay the seeds and every kept crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/display/headless/Script.h"

using namespace lumo;

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_script: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TScript script = ParseScript(text, "fuzz.txt");
        uint32_t lastLine = 0;
        for (const TScriptCommand& c : script.Commands) {
            Check(c.Line > lastLine, "commands out of line order");
            lastLine = c.Line;
            if (c.Op == TScriptOp::Idle)
                Check(c.Value <= kMaxIdleTurns, "idle count past the limit");
            if (c.Op == TScriptOp::Key || c.Op == TScriptOp::KeyUp)
                Check(c.Value != 0, "key without a code");
        }
    } catch (const EScriptError& e) {
        Check(e.Message().starts_with("fuzz.txt:"), "error message does not name the file");
    }
    return 0;
}
