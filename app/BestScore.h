#pragma once
// The best score kept between runs: one decimal number in the file "best-score" of the player's
// data folder. Several games may run at once; the file only ever rises.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

// The text of a kept best score, wherever it is kept: a decimal number from 0 to 2147483647 and
// at most one line end after it, 64 bytes at the most. False for anything else.
bool ParseBestScore(std::string_view Text, int32_t& Value);

// Where the best score is kept: the data folder's file (TBestScoreStore) or, in a web page, the
// browser's local storage. Both keep the same text by the same rules: a value that is not a
// score is kept aside and play starts from 0, and the kept best only ever rises.
class IBestScoreStore {
public:
    virtual ~IBestScoreStore() = default;
    // The kept best, 0 when there is none; Warning says in one line why a kept value was not
    // taken (empty otherwise).
    virtual int32_t Load(std::string& Warning) = 0;
    // The note for the player's screen after Load when it kept a value aside, which standard
    // error alone would hide from a player who started the game from a menu; empty otherwise.
    virtual std::string LoadNote() const = 0;
    // Raises the kept best to Score when Score is higher than what is kept at this moment. False
    // with Error (one line) when it could not be kept.
    virtual bool Record(int32_t Score, std::string& Error) = 0;
};

class TBestScoreStore final : public IBestScoreStore {
public:
    // Folder holds the file; it is made when the first score is recorded.
    explicit TBestScoreStore(std::string Folder);

    // The stored best, 0 when there is none. A file that cannot be read or parsed is moved
    // aside (to "best-score.corrupt") and never overwritten; Warning then says so in one line
    // (empty otherwise).
    int32_t Load(std::string& Warning) override;
    std::string LoadNote() const override { return FLoadNote; }

    // Raises the stored best to Score when Score is higher than what the file holds at this
    // moment: read again under a lock, so that a second game running at once never lowers it.
    // False with Error (one line) when it could not be written; the old file then stays.
    bool Record(int32_t Score, std::string& Error) override;

private:
    // What the file holds now (0 when there is none); false after moving a bad file aside
    // (Note then says so for the screen).
    bool ReadCurrent(int32_t& Value, std::string& Warning, std::string& Note);

    std::string FFolder;
    std::string FPath;
    std::string FLockPath;
    std::string FLoadNote;
};

} // namespace lumo
