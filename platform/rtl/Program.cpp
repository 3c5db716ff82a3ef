#include "platform/rtl/Program.h"

#include <cstdio>

namespace lumo {

namespace {

TProgramFacts& Facts() {
    static TProgramFacts facts;
    return facts;
}

} // namespace

void SetProgramFacts(const TProgramFacts& NewFacts) {
    Facts() = NewFacts;
}

const TProgramFacts& ProgramFacts() {
    return Facts();
}

uint32_t PadKey(TPadButton Button) {
    const auto i = static_cast<size_t>(Button);
    return i < kPadButtonCount ? Facts().PadKeys[i] : 0;
}

bool IsPlainFolderName(std::string_view Name) {
    // Windows takes both separators; a colon would name a drive or a stream there.
    return !Name.empty() && Name != "." && Name != ".." &&
           Name.find_first_of("/\\:") == std::string_view::npos &&
           Name.find('\0') == std::string_view::npos;
}

std::string ReportLine(TReportKind Kind, const std::string& Message) {
    return Facts().Name + (Kind == TReportKind::Error ? ": error: " : ": warning: ") + Message +
           "\n";
}

void Report(TReportKind Kind, const std::string& Message) {
    WriteStandardError(ReportLine(Kind, Message));
}

void WriteStandardError(std::string_view Line) {
    std::fwrite(Line.data(), 1, Line.size(), stderr);
    std::fflush(stderr);
}

} // namespace lumo
