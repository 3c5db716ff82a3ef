#pragma once
// The best score kept between runs: one set of rules over a storage of a few calls. The native
// game keeps it in the file "best-score" of the player's data folder (BestScoreFile.h), a web page
// in the browser's local storage (PageBestScore.h). Several games may run at once; the kept best
// only ever rises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

// A kept best score is a decimal number and at most one line end; anything longer is not one.
constexpr size_t kMaxBestScoreBytes = 64;

// The text of a kept best score, wherever it is kept: a decimal number from 0 to 2147483647 and
// at most one line end after it, kMaxBestScoreBytes at the most. False for anything else.
bool ParseBestScore(std::string_view Text, int32_t& Value);

// How a storage's read ended: nothing kept, the kept text, or a refusal (see Why).
enum class TStoredRead { Missing, Found, Refused };

// Where a best score is kept: its text read, written whole and set aside. It knows nothing of
// scores; TBestScoreStore's rules do.
class IBestScoreStorage {
public:
    virtual ~IBestScoreStorage() = default;
    // The kept text (a storage may stop after kMaxBestScoreBytes + 1 bytes), Missing when there
    // is none, Refused with Why (one line) when it cannot be read.
    virtual TStoredRead Read(std::string& Text, std::string& Why) = 0;
    // Keeps the decimal Number in place of what is kept, whole or not at all (a file adds its
    // line end); false with Why.
    virtual bool Write(const std::string& Number, std::string& Why) = 0;
    // Moves what is kept to the first free name aside, never over an earlier one; Aside names it
    // in full. False with Why when it stays where it is.
    virtual bool SetAside(std::string& Aside, std::string& Why) = 0;

    // Held from a read to the write that follows it, so that two games at once never lower the
    // best: a file lock; nothing by default. False with Why when it cannot be had.
    virtual bool Lock(std::string& Why) {
        (void)Why;
        return true;
    }
    virtual void Unlock() {}
    // The best now kept, after a start or a write, for whoever shows it beside the game (a page's
    // script); nothing by default.
    virtual void Kept(int32_t Score) { (void)Score; }

    // What messages call it: "the best score file PATH".
    virtual std::string Describe() const = 0;
    // What the note on the screen calls it: "Best score file".
    virtual std::string NoteSubject() const = 0;
};

// The rules, the same wherever the score is kept: a value that is not a score is kept aside and
// play starts from 0; a storage that cannot be read is never written over; the kept best only
// rises, also when another game raised it meanwhile.
class TBestScoreStore {
public:
    explicit TBestScoreStore(IBestScoreStorage& Storage) : FStorage(Storage) {}

    // The kept best, 0 when there is none. Warning says in one line why a kept value was not
    // taken (empty otherwise).
    int32_t Load(std::string& Warning);
    // The note for the player's screen after Load when it kept a value aside, which standard
    // error alone would hide from a player who started the game from a menu; empty otherwise.
    const std::string& LoadNote() const { return FLoadNote; }

    // Raises the kept best to Score when Score is higher than what is kept at this moment (read
    // again under the storage's lock). False with Error (one line) when it could not be kept; the
    // old value then stays.
    bool Record(int32_t Score, std::string& Error);

private:
    // What is kept now (0 when nothing is); false with Warning after a refusal or after setting
    // a value that is not a score aside (Note then says so for the screen).
    bool ReadCurrent(int32_t& Value, std::string& Warning, std::string& Note);

    IBestScoreStorage& FStorage;
    std::string FLoadNote;
};

} // namespace lumo
