#pragma once
/// \file
/// The frame trace: one JSON line per completed frame, and the frame limit of --frames.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/Lumoform.h"

namespace lumo {

/// The frame observer of a run: counts frames, writes their trace lines and closes the form at
/// the frame limit.
class TFrameTrace : public IFrameObserver {
public:
    /// Out may be null (no trace, only counting). FrameLimit 0: no limit.
    TFrameTrace(std::FILE* Out, uint32_t FrameLimit);

    /// Writes the frame's line (unless there is no file) and counts it.
    void FrameDone(TLumoform& Form) override;
    /// The frames completed so far.
    uint64_t Frames() const { return FFrames; }
    /// Flushes the trace and tells whether every line reached it; Error then holds the reason.
    /// The first failed write ends the writing (the frames are still counted).
    [[nodiscard]] bool Finish(int& Error);

    /// The line for one frame, without its newline (exposed for tests).
    static void FormatLine(TLumoform& Form, uint64_t FrameNumber, std::string& Line);

private:
    std::FILE* FOut;
    uint32_t FFrameLimit;
    uint64_t FFrames = 0;
    int FError = 0; ///< errno of the first failed write
    std::string FLine;
};

/// Finishes Trace and closes Out, its file, unless that is standard output or null. False when a
/// line or the close failed; Error then holds the reason.
[[nodiscard]] bool CloseTrace(TFrameTrace& Trace, std::FILE* Out, int& Error);

} // namespace lumo
