#pragma once
// The native game's best score: the file "best-score" in the player's data folder, replaced whole
// by renames, a value that is not a score moved aside to "best-score.corrupt" (then "-2", ...),
// and a lock on a file of its own (".best-score.lock") held from a read to the write after it.
#include <optional>
#include <string>

#include "app/BestScore.h"
#include "platform/files/FileCalls.h"

namespace lumo {

class TBestScoreFile final : public IBestScoreStorage {
public:
    // Folder holds the file; it is made (private to the player) when a score is first written.
    explicit TBestScoreFile(const std::string& Folder);

    TStoredRead Read(std::string& Text, std::string& Why) override;
    bool Write(const std::string& Number, std::string& Why) override;
    bool SetAside(std::string& Aside, std::string& Why) override;
    bool Lock(std::string& Why) override;
    void Unlock() override { FLock.reset(); }
    std::string Describe() const override { return "the best score file " + FPath; }
    std::string NoteSubject() const override { return "Best score file"; }

    const std::string& Path() const { return FPath; }

private:
    std::string FFolder;
    std::string FPath;
    std::string FLockPath;
    std::optional<TFileLock> FLock;
};

} // namespace lumo
