#pragma once
// The best score kept between runs: one decimal number in the file "best-score" of the player's
// data folder. Several games may run at once; the file only ever rises.
#include <cstdint>
#include <string>

class TBestScoreStore {
public:
    // Folder holds the file; it is made when the first score is recorded.
    explicit TBestScoreStore(std::string Folder);

    // The stored best, 0 when there is none. A file that cannot be read or parsed is moved
    // aside (to "best-score.corrupt") and never overwritten; Warning then says so in one line
    // (empty otherwise).
    int32_t Load(std::string& Warning);

    // Raises the stored best to Score when Score is higher than what the file holds at this
    // moment: read again under a lock, so that a second game running at once never lowers it.
    // False with Error (one line) when it could not be written; the old file then stays.
    bool Record(int32_t Score, std::string& Error);

private:
    // What the file holds now (0 when there is none); false after moving a bad file aside.
    bool ReadCurrent(int32_t& Value, std::string& Warning);

    std::string FFolder;
    std::string FPath;
    std::string FLockPath;
};
