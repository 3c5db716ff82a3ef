#pragma once
// A program of the test's own for the life of the object: its facts replace the running ones,
// which come back after.
#include <string>

#include "platform/rtl/Program.h"

namespace lumo {

class TProgramFactsScope {
public:
    explicit TProgramFactsScope(const TProgramFacts& facts) : FSaved(ProgramFacts()) {
        SetProgramFacts(facts);
    }
    ~TProgramFactsScope() { SetProgramFacts(FSaved); }
    TProgramFactsScope(const TProgramFactsScope&) = delete;
    TProgramFactsScope& operator=(const TProgramFactsScope&) = delete;

private:
    TProgramFacts FSaved;
};

// Facts whose name, title, app id and data folder are all Name.
inline TProgramFacts FactsNamed(const std::string& name) {
    TProgramFacts facts;
    facts.Name = name;
    facts.Title = name;
    facts.AppId = name;
    facts.DataFolderName = name;
    return facts;
}

} // namespace lumo
