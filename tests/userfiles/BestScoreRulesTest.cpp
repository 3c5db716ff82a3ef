// The best score's rules, the same wherever the score is kept: one table of cases run over the
// native game's file and over the page's storage (its store is plain code over key-value calls,
// here a map instead of the browser's local storage).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BestScore.h"
#include "app/BestScoreFile.h"
#include "app/PageBestScore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

// Where a case puts its kept value and reads back what the rules left: the kept text, and the
// values set aside, first to last.
class TPlace {
public:
    virtual ~TPlace() = default;
    virtual IBestScoreStorage& Storage() = 0;
    virtual void Put(const std::string& Text) = 0;
    virtual void PutAside(const std::string& Text) = 0; // as an earlier game set it aside
    virtual std::optional<std::string> Kept() = 0;
    virtual std::vector<std::string> Aside() = 0;
    // The kept text of a number: a file's has a line end, a page's value none.
    virtual std::string Text(const std::string& Number) = 0;
    // The storage cannot be read from now on (a folder where the file belongs, a refusing
    // browser).
    virtual void Refuse() = 0;
    // What was there when it was refused is still there.
    virtual bool RefusedUntouched() = 0;
};

class TFilePlace final : public TPlace {
public:
    TFilePlace() : FFile(FTemp.Path().string()) {}
    IBestScoreStorage& Storage() override { return FFile; }
    void Put(const std::string& Text) override { WriteText(Path(""), Text); }
    void PutAside(const std::string& Text) override {
        std::string name = ".corrupt";
        for (int i = 2; fs::exists(Path(name)); ++i)
            name = ".corrupt-" + std::to_string(i);
        WriteText(Path(name), Text);
    }
    std::optional<std::string> Kept() override {
        if (!fs::exists(Path("")))
            return std::nullopt;
        return ReadText(Path(""));
    }
    std::vector<std::string> Aside() override {
        std::vector<std::string> aside;
        for (int i = 1; fs::exists(Path(Suffix(i))); ++i)
            aside.push_back(ReadText(Path(Suffix(i))));
        return aside;
    }
    std::string Text(const std::string& Number) override { return Number + "\n"; }
    void Refuse() override {
        fs::remove(Path(""));
        fs::create_directories(Path("") / "inside");
    }
    bool RefusedUntouched() override { return fs::is_directory(Path("") / "inside"); }

private:
    static std::string Suffix(int i) {
        return i == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(i);
    }
    fs::path Path(const std::string& suffix) const {
        return FTemp.Path() / ("best-score" + suffix);
    }
    TTempFolder FTemp{"lumorules-"};
    TBestScoreFile FFile;
};

// The page's local storage as a map; a refusing one answers every call as a browser would.
class TMapValues final : public IKeyValues {
public:
    TStoredRead Get(const std::string& Key, std::string& Text, std::string& Why) override {
        if (Refused) {
            Why = "SecurityError: the operation is insecure";
            return TStoredRead::Refused;
        }
        const auto it = Values.find(Key);
        if (it == Values.end())
            return TStoredRead::Missing;
        Text = it->second;
        return TStoredRead::Found;
    }
    bool Set(const std::string& Key, const std::string& Text, std::string& Why) override {
        if (Refused) {
            Why = "QuotaExceededError";
            return false;
        }
        Values[Key] = Text;
        return true;
    }
    bool Remove(const std::string& Key, std::string& Why) override {
        if (Refused) {
            Why = "QuotaExceededError";
            return false;
        }
        Values.erase(Key);
        return true;
    }
    void Publish(int32_t Score) override { Published = Score; }

    std::map<std::string, std::string> Values;
    bool Refused = false;
    int32_t Published = -1;
};

class TPagePlace final : public TPlace {
public:
    IBestScoreStorage& Storage() override { return FPage; }
    void Put(const std::string& Text) override { FValues.Values[Key()] = Text; }
    void PutAside(const std::string& Text) override {
        std::string name = Key() + ".corrupt";
        for (int i = 2; FValues.Values.count(name) != 0; ++i)
            name = Key() + ".corrupt-" + std::to_string(i);
        FValues.Values[name] = Text;
    }
    std::optional<std::string> Kept() override {
        const auto it = FValues.Values.find(Key());
        if (it == FValues.Values.end())
            return std::nullopt;
        return it->second;
    }
    std::vector<std::string> Aside() override {
        std::vector<std::string> aside;
        for (int i = 1;; ++i) {
            const auto it =
                FValues.Values.find(Key() + ".corrupt" + (i == 1 ? "" : "-" + std::to_string(i)));
            if (it == FValues.Values.end())
                return aside;
            aside.push_back(it->second);
        }
    }
    std::string Text(const std::string& Number) override { return Number; }
    void Refuse() override { FValues.Refused = true; }
    bool RefusedUntouched() override {
        FValues.Refused = false;
        return Kept() == "7";
    }

    int32_t Published() const { return FValues.Published; }

private:
    static const std::string& Key() { return TPageBestScore::Key(); }
    TMapValues FValues;
    TPageBestScore FPage{FValues};
};

// One step of a game: the start (Load), a score recorded, or something done to the storage.
struct TStep {
    enum TKind { Load, Record, GoesBad, Refuse } Kind;
    int32_t Score = 0;     // Record's score; Load's answer
    bool Fine = true;      // Load: no warning; Record: kept without an error
    const char* Said = ""; // a piece of the warning or the error
};

struct TCase {
    const char* Name;
    std::optional<std::string> Before; // the kept text at the start; nullopt: none
    std::vector<std::string> AsideBefore;
    std::vector<TStep> Steps;
    const char* After; // the kept number at the end; nullptr: none; "=": the refused storage
                       // as it was
    std::vector<std::string> AsideAfter;
};

const TCase kCases[] = {
    {"nothing kept", std::nullopt, {}, {{TStep::Load, 0}, {TStep::Record, 5}}, "5", {}},
    {"a score, then lower and higher ones",
     "42",
     {},
     {{TStep::Load, 42}, {TStep::Record, 40}, {TStep::Record, 43}, {TStep::Record, 43}},
     "43",
     {}},
    {"the largest score", "2147483647", {}, {{TStep::Load, 2147483647}}, "2147483647", {}},
    {"a score of 0 keeps nothing", std::nullopt, {}, {{TStep::Record, 0}}, nullptr, {}},
    {"not a score: set aside, play from 0",
     "abc",
     {},
     {{TStep::Load, 0, false, "is not a score; kept as"}, {TStep::Record, 3}},
     "3",
     {"abc"}},
    {"beyond 32 bits",
     "2147483648",
     {},
     {{TStep::Load, 0, false, "kept as"}},
     nullptr,
     {"2147483648"}},
    {"empty", "", {}, {{TStep::Load, 0, false, "kept as"}}, nullptr, {""}},
    {"an earlier value set aside is never replaced",
     "x",
     {"old"},
     {{TStep::Load, 0, false, "kept as"}},
     nullptr,
     {"old", "x"}},
    {"gone bad between two records",
     std::nullopt,
     {},
     {{TStep::Record, 9}, {TStep::GoesBad}, {TStep::Record, 4}},
     "4",
     {"x"}},
    {"a storage that cannot be read is neither used nor written over",
     "7",
     {},
     {{TStep::Refuse},
      {TStep::Load, 0, false, "cannot read"},
      {TStep::Record, 20, false, "cannot read"}},
     "=",
     {}},
};

std::unique_ptr<TPlace> MakePlace(const std::string& kind) {
    if (kind == "file")
        return std::make_unique<TFilePlace>();
    return std::make_unique<TPagePlace>();
}

class BestScoreRules : public testing::TestWithParam<const char*> {};

TEST_P(BestScoreRules, TheSameTableHoldsWhereverTheScoreIsKept) {
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TPlace> place = MakePlace(GetParam());
        // Every text as the place writes its lines: a file's with a line end.
        if (c.Before)
            place->Put(place->Text(*c.Before));
        for (const std::string& aside : c.AsideBefore)
            place->PutAside(place->Text(aside));
        TBestScoreStore store(place->Storage());
        testing::internal::CaptureStderr();
        for (const TStep& step : c.Steps) {
            std::string said;
            switch (step.Kind) {
            case TStep::Load:
                EXPECT_EQ(store.Load(said), step.Score);
                EXPECT_EQ(said.empty(), step.Fine) << said;
                // A value set aside is told on the screen too.
                EXPECT_EQ(store.LoadNote().empty(), said.find("kept as") == std::string::npos)
                    << store.LoadNote();
                break;
            case TStep::Record:
                EXPECT_EQ(store.Record(step.Score, said), step.Fine) << said;
                break;
            case TStep::GoesBad:
                place->Put(place->Text("x"));
                continue;
            case TStep::Refuse:
                place->Refuse();
                continue;
            }
            EXPECT_NE(said.find(step.Said), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), std::string::npos) << said;
        }
        testing::internal::GetCapturedStderr();
        if (c.After == nullptr)
            EXPECT_EQ(place->Kept(), std::nullopt);
        else if (std::string(c.After) == "=")
            EXPECT_TRUE(place->RefusedUntouched());
        else
            EXPECT_EQ(place->Kept(), place->Text(c.After));
        std::vector<std::string> aside;
        for (const std::string& a : c.AsideAfter)
            aside.push_back(place->Text(a));
        EXPECT_EQ(place->Aside(), aside);
    }
}

INSTANTIATE_TEST_SUITE_P(Storages, BestScoreRules, testing::Values("file", "page"));

TEST(PageBestScore, ThePageIsToldTheBestItKeeps) {
    TPagePlace place;
    TBestScoreStore store(place.Storage());
    std::string said;
    EXPECT_EQ(store.Load(said), 0);
    EXPECT_EQ(place.Published(), 0);
    EXPECT_TRUE(store.Record(12, said)) << said;
    EXPECT_EQ(place.Published(), 12);
    EXPECT_TRUE(store.Record(5, said)) << said;
    EXPECT_EQ(place.Published(), 12);
    EXPECT_EQ(place.Kept(), "12");
}

} // namespace

} // namespace lumo
