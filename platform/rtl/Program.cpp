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

void Report(TReportKind Kind, const std::string& Message) {
    // One write of the whole line, so that lines of two threads or processes never mix.
    const std::string line =
        Facts().Name + (Kind == TReportKind::Error ? ": error: " : ": warning: ") + Message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace lumo
