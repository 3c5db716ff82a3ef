#include "platform/display/session/RecordingDisplay.h"

#include <algorithm>

#include "platform/display/headless/Script.h"
#include "platform/rtl/Program.h"

namespace lumo {

namespace {

// The file is handed to the system at least this often, so that a crash leaves the play up to
// the last second.
constexpr std::chrono::seconds kFlushInterval{1};
// A display that claims more losses than this between two turns is not believed line by line;
// the surfaces are lost all the same.
constexpr uint32_t kMaxLossesPerTurn = 1000;

} // namespace

std::unique_ptr<TRecordingDisplay>
TRecordingDisplay::Open(IDisplayBackend& inner, const std::string& path, std::string& error) {
    auto file = std::make_unique<TRecordFile>();
    if (!file->Open(path, error))
        return nullptr;
    return std::unique_ptr<TRecordingDisplay>(new TRecordingDisplay(inner, std::move(file)));
}

TRecordingDisplay::TRecordingDisplay(IDisplayBackend& inner, std::unique_ptr<TRecordFile> file)
    : TForwardingDisplay(inner), FFile(std::move(file)), FState{inner.TickCount(), 0, true},
      FInnerEpoch(inner.LossEpoch()), FLastFlush(std::chrono::steady_clock::now()) {
    const std::string& name = ProgramFacts().Name;
    FFile->Append("# ");
    FFile->Append(name);
    FFile->Append(" session; replay: ");
    FFile->Append(name);
    FFile->Append(" --headless --script FILE\nclock ");
    FFile->AppendNumber(FState.Ticks);
    FFile->Append("\n");
    FollowLoss();
}

TRecordingDisplay::~TRecordingDisplay() {
    Finish();
}

void TRecordingDisplay::Finish() {
    WriteIdleRun();
    FFile->Flush();
    FLastFlush = std::chrono::steady_clock::now();
}

bool TRecordingDisplay::PeekMessage(TMsg& msg) {
    const bool got = FInner.PeekMessage(msg);
    // A false answer after the input has ended is no idle turn: the loop closes the game.
    if (!got && FInner.InputEnded())
        return false;
    const uint32_t now = FInner.TickCount();
    const uint32_t step = now - FState.Ticks; // unsigned: right across the counter's wrap
    FState.Ticks = now;
    FollowLoss();
    bool flushNow = false;
    if (got) {
        msg.time = now;
        WriteMessage(msg, step);
        flushNow = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
    } else if (FIdleCount > 0 && (step != FIdleStep || FIdleCount == kMaxIdleTurns)) {
        WriteIdleRun();
        FIdleCount = 1;
        FIdleStep = step;
    } else {
        ++FIdleCount;
        FIdleStep = step;
    }
    const auto clock = std::chrono::steady_clock::now();
    if (flushNow || clock - FLastFlush >= kFlushInterval) {
        WriteIdleRun();
        FFile->Flush();
        FLastFlush = clock;
    }
    return got;
}

void TRecordingDisplay::FollowLoss() {
    const uint32_t epoch = FInner.LossEpoch();
    // One lose for every time the display went away since the last turn, so the epoch the game
    // sees moves exactly as the display's own (a handful at most between two turns).
    const uint32_t losses = std::min(epoch - FInnerEpoch, kMaxLossesPerTurn);
    FInnerEpoch = epoch;
    for (uint32_t i = 0; i < losses; ++i)
        WriteLose();
    const bool available = FInner.DisplayAvailable();
    if (available == FState.Available)
        return;
    if (available) {
        WriteIdleRun();
        FFile->Append("regain\n");
        FState.Regain();
    } else {
        WriteLose();
    }
}

void TRecordingDisplay::WriteLose() {
    WriteIdleRun();
    FFile->Append("lose\n");
    FState.Lose();
}

void TRecordingDisplay::WriteIdleRun() {
    if (FIdleCount == 0)
        return;
    FFile->Append("idle ");
    FFile->AppendNumber(FIdleCount);
    WriteStep(FIdleStep);
    FIdleCount = 0;
}

void TRecordingDisplay::WriteStep(uint32_t step) {
    FFile->Append(" ");
    FFile->AppendNumber(step);
    FFile->Append("\n");
}

void TRecordingDisplay::WriteMessage(const TMsg& msg, uint32_t step) {
    WriteIdleRun();
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const std::string_view name = ScriptKeyName(static_cast<uint32_t>(msg.wParam & 0xFFFFu));
        if (!name.empty()) {
            FFile->Append(msg.message == WM_KEYDOWN ? "key " : "keyup ");
            FFile->Append(name);
            WriteStep(step);
            return;
        }
        // No handler of the game reacts to a key without a name: what it leaves is its frame.
        FFile->Append("# a key without a name\n");
        break;
    }
    case WM_PAINT:
        FFile->Append("paint");
        WriteStep(step);
        return;
    case WM_CLOSE:
        FFile->Append("# the window was closed: its frame, then the end\n");
        break;
    default:
        break;
    }
    FFile->Append("idle 1");
    WriteStep(step);
}

} // namespace lumo
