#include "runner/Trace.h"

#include <cerrno>

#include "host/LastFrame.h"
#include "host/TraceFields.h"
#include "sprite/DDSpriteRaw.h"

namespace lumo {

TFrameTrace::TFrameTrace(std::FILE* Out, uint32_t FrameLimit) : FOut(Out), FFrameLimit(FrameLimit) {
    // Long enough for eight sprites and a form's own fields; later lines reuse the storage.
    FLine.reserve(4096);
}

void TFrameTrace::FormatLine(TLumoform& Form, uint64_t FrameNumber, std::string& Line) {
    Line.clear();
    Line += "{\"frame\":";
    AppendNumber(Line, FrameNumber);
    Line += ",\"ticks\":";
    AppendNumber(Line, Form.LastTicks());
    Line += ",\"elapsed\":";
    AppendNumber(Line, TLastFrame::Elapsed(Form));
    Line += ",\"sprites\":[";
    TList<TDDSprite>* sprites = Form.Sprites();
    const auto& records = TLastFrame::DrawRecords(Form);
    const int count = sprites != nullptr ? sprites->Count() : 0;
    for (int i = 0; i < count; ++i) {
        TDDSprite* s = sprites->Items(i);
        const TSpriteDrawRecord record = static_cast<size_t>(i) < records.size()
                                             ? records[static_cast<size_t>(i)]
                                             : TSpriteDrawRecord{};
        if (i > 0)
            Line += ',';
        Line += "{\"x\":";
        AppendNumber(Line, s->GetX());
        Line += ",\"y\":";
        AppendNumber(Line, s->GetY());
        Line += ",\"fx\":";
        AppendNumber(Line, TDDSpriteRaw::X(*s));
        Line += ",\"fy\":";
        AppendNumber(Line, TDDSpriteRaw::Y(*s));
        Line += ",\"vx\":";
        AppendNumber(Line, TDDSpriteRaw::VelocityX(*s));
        Line += ",\"vy\":";
        AppendNumber(Line, TDDSpriteRaw::VelocityY(*s));
        Line += ",\"cell\":";
        if (record.Visible)
            AppendNumber(Line, record.Cell);
        else
            Line += "null";
        Line += ",\"drawn\":";
        Line += record.Drawn ? "true" : "false";
        Line += '}';
    }
    Line += ']';
    TTraceFields fields(Line);
    Form.AddTraceFields(fields);
    Line += '}';
}

void TFrameTrace::FrameDone(TLumoform& Form) {
    ++FFrames;
    if (FOut != nullptr && FError == 0) {
        FormatLine(Form, FFrames, FLine);
        FLine += '\n';
        if (std::fwrite(FLine.data(), 1, FLine.size(), FOut) != FLine.size())
            FError = errno != 0 ? errno : EIO;
    }
    if (FFrameLimit != 0 && FFrames == FFrameLimit)
        Form.Close(); // as Esc would
}

bool TFrameTrace::Finish(int& Error) {
    if (FOut != nullptr && FError == 0 && (std::fflush(FOut) != 0 || std::ferror(FOut) != 0))
        FError = errno != 0 ? errno : EIO;
    Error = FError;
    return FError == 0;
}

TTraceOutput::~TTraceOutput() {
    if (FOwned)
        std::fclose(FStream);
}

bool TTraceOutput::Open(const std::string& Path, int& Error) {
    if (Path == "-") {
        FStream = stdout;
        return true;
    }
    if (Path.empty())
        return true;
    FStream = std::fopen(Path.c_str(), "wb");
    if (FStream == nullptr) {
        Error = errno;
        return false;
    }
    FOwned = true;
    return true;
}

bool TTraceOutput::Close(int& Error) {
    if (!FOwned)
        return true;
    FOwned = false;
    const bool closed = std::fclose(FStream) == 0;
    FStream = nullptr;
    if (!closed)
        Error = errno;
    return closed;
}

bool CloseTrace(TFrameTrace& Trace, TTraceOutput& Out, int& Error) {
    bool written = Trace.Finish(Error);
    int closeError = 0;
    if (!Out.Close(closeError) && written) {
        written = false;
        Error = closeError;
    }
    return written;
}

} // namespace lumo
