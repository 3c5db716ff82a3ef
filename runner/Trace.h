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

/// Where the trace goes, owned: standard output, a file of its own (closed at the latest when the
/// object goes, on every path out of a run), or nowhere.
class TTraceOutput {
public:
    TTraceOutput() = default;
    ~TTraceOutput();
    TTraceOutput(const TTraceOutput&) = delete;
    TTraceOutput& operator=(const TTraceOutput&) = delete;

    /// "-" is standard output, an empty path nowhere, any other the file made anew. False with
    /// errno's reason in Error when the file cannot be opened.
    [[nodiscard]] bool Open(const std::string& Path, int& Error);
    /// The stream to write to; null when nowhere.
    std::FILE* Stream() const { return FStream; }
    /// Closes a file of its own (standard output stays open). False with Error when the close
    /// failed: what was still buffered did not reach the file.
    [[nodiscard]] bool Close(int& Error);

private:
    std::FILE* FStream = nullptr;
    bool FOwned = false;
};

/// Finishes Trace and closes Out. False when a line or the close failed; Error then holds the
/// reason.
[[nodiscard]] bool CloseTrace(TFrameTrace& Trace, TTraceOutput& Out, int& Error);

} // namespace lumo
