#pragma once
/// \file
/// Fields of a frame's trace line: named whole numbers, appended as ,"name":value to a line whose
/// storage the trace reserved beforehand, so that tracing a frame allocates nothing.
#include <charconv>
#include <string>

namespace lumo {

/// Appends the decimal digits of Value.
template <class T> void AppendNumber(std::string& Line, T Value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    Line.append(buffer, result.ptr);
}

/// What a form adds to a frame's trace line (TLumoform::AddTraceFields).
class TTraceFields {
public:
    /// Fields go to the end of Line, which must outlive this object.
    explicit TTraceFields(std::string& Line) : FLine(Line) {}

    /// Appends ,"Name":Value; Name is written as it is, unescaped.
    template <class T> void Add(const char* Name, T Value) {
        FLine += ",\"";
        FLine += Name;
        FLine += "\":";
        AppendNumber(FLine, Value);
    }

private:
    std::string& FLine;
};

} // namespace lumo
