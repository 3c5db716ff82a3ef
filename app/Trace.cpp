#include "app/Trace.h"

#include <charconv>

#include "game/Form1.h"

namespace {

template <class T> void Append(std::string& s, T value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    s.append(buffer, result.ptr);
}

} // namespace

TFrameTrace::TFrameTrace(std::FILE* Out, uint32_t FrameLimit) : FOut(Out), FFrameLimit(FrameLimit) {
    // Long enough for eight sprites and the game's fields; later lines reuse the storage.
    FLine.reserve(4096);
}

void TFrameTrace::FormatLine(TLumoform& Form, uint64_t FrameNumber, std::string& Line) {
    Line.clear();
    Line += "{\"frame\":";
    Append(Line, FrameNumber);
    Line += ",\"ticks\":";
    Append(Line, Form.FrameTicks());
    Line += ",\"elapsed\":";
    Append(Line, Form.FrameElapsed());
    Line += ",\"sprites\":[";
    TList<TDDSprite>* sprites = Form.Sprites();
    const auto& records = Form.DrawRecords();
    const int count = sprites != nullptr ? sprites->Count() : 0;
    for (int i = 0; i < count; ++i) {
        TDDSprite* s = sprites->Items(i);
        const TSpriteDrawRecord record = static_cast<size_t>(i) < records.size()
                                             ? records[static_cast<size_t>(i)]
                                             : TSpriteDrawRecord{};
        if (i > 0)
            Line += ',';
        Line += "{\"x\":";
        Append(Line, s->GetX());
        Line += ",\"y\":";
        Append(Line, s->GetY());
        Line += ",\"fx\":";
        Append(Line, s->RawX());
        Line += ",\"fy\":";
        Append(Line, s->RawY());
        Line += ",\"vx\":";
        Append(Line, s->RawVelocityX());
        Line += ",\"vy\":";
        Append(Line, s->RawVelocityY());
        Line += ",\"cell\":";
        if (record.Visible)
            Append(Line, record.Cell);
        else
            Line += "null";
        Line += ",\"drawn\":";
        Line += record.Drawn ? "true" : "false";
        Line += '}';
    }
    Line += ']';
    if (auto* game = dynamic_cast<TForm1*>(&Form)) {
        Line += ",\"score\":";
        Append(Line, game->Score());
        Line += ",\"high\":";
        Append(Line, game->HighScore());
        Line += ",\"standing\":";
        Append(Line, game->StandingOn());
        Line += ",\"last\":";
        Append(Line, game->LastPlatform());
    }
    Line += '}';
}

void TFrameTrace::FrameDone(TLumoform& Form) {
    ++FFrames;
    if (FOut != nullptr) {
        FormatLine(Form, FFrames, FLine);
        FLine += '\n';
        std::fwrite(FLine.data(), 1, FLine.size(), FOut);
    }
    if (FFrameLimit != 0 && FFrames == FFrameLimit)
        Form.Close(); // as Esc would
}
