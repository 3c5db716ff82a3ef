// The program's facts as the layers below it see them: its name before every report, the folder
// names that can hold its files, and the keys its controller buttons stand for.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Program.h"
#include "tests/support/ProgramFactsScope.h"

namespace lumo {

namespace {

TEST(Report, OneLineWithTheProgramsNameAndTheKind) {
    const struct {
        std::string Name;
        TReportKind Kind;
        std::string Message;
        std::string Line;
    } cases[] = {
        {"somegame", TReportKind::Error, "cannot write the file x: Disk full",
         "somegame: error: cannot write the file x: Disk full\n"},
        {"somegame", TReportKind::Warning, "window scale 3 does not fit",
         "somegame: warning: window scale 3 does not fit\n"},
        {"Other Game", TReportKind::Error, "", "Other Game: error: \n"},
        {"jeu", TReportKind::Warning, "caf\xC3\xA9 froid", "jeu: warning: caf\xC3\xA9 froid\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const TProgramFactsScope facts(FactsNamed(c.Name));
        testing::internal::CaptureStderr();
        Report(c.Kind, c.Message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Line);
    }
    const TProgramFactsScope facts(FactsNamed("named"));
    testing::internal::CaptureStderr();
    ReportError("e");
    ReportWarning("w");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "named: error: e\nnamed: warning: w\n");
}

TEST(Report, AProgramThatSetNoFactsIsStillNamed) {
    const TProgramFactsScope facts{TProgramFacts{}};
    testing::internal::CaptureStderr();
    ReportError("early");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "program: error: early\n");
}

// A data folder name is joined to other folders: one that climbs out of them, names a drive or
// is empty would put the program's files somewhere else.
TEST(ProgramFacts, OnlyAPlainNameIsAFolderOfTheProgramsOwn) {
    const struct {
        std::string Name;
        bool Plain;
    } cases[] = {
        {"somegame", true},
        {"Some Game 2", true},
        {".hidden", true},
        {"a.b-c_d", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/abs", false},
        {"a\\b", false},
        {"C:", false},
        {"../up", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFolderName(c.Name), c.Plain) << '"' << c.Name << '"';
}

TEST(ProgramFacts, EachControllerButtonStandsForTheKeyOfItsPlace) {
    TProgramFacts mine;
    for (size_t i = 0; i < kPadButtonCount; ++i)
        mine.PadKeys[i] = static_cast<uint32_t>(65 + i);
    const TProgramFactsScope facts(mine);
    const TPadButton places[] = {TPadButton::South, TPadButton::East, TPadButton::West,
                                 TPadButton::North, TPadButton::Back, TPadButton::Start,
                                 TPadButton::Up,    TPadButton::Down, TPadButton::Left,
                                 TPadButton::Right};
    static_assert(std::size(places) == kPadButtonCount);
    for (size_t i = 0; i < kPadButtonCount; ++i)
        EXPECT_EQ(PadKey(places[i]), 65 + i) << i;
    EXPECT_EQ(PadKey(static_cast<TPadButton>(kPadButtonCount)), 0u);
    EXPECT_EQ(PadKey(static_cast<TPadButton>(-1)), 0u);
}

TEST(ProgramFacts, ByDefaultNoButtonAndNoTapIsAKey) {
    const TProgramFactsScope facts{TProgramFacts{}};
    for (size_t i = 0; i < kPadButtonCount; ++i)
        EXPECT_EQ(PadKey(static_cast<TPadButton>(i)), 0u) << i;
    EXPECT_EQ(ProgramFacts().TapKey, 0u);
}

} // namespace

} // namespace lumo
