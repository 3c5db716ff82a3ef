#pragma once
/// \file
/// Who the running program is: its name in messages, its window and its folders. A program's main
/// sets these once (the program runner does), before anything reports or looks for a file; the
/// layers below read them and so never name a game of their own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

/// A game controller's buttons by their place on the common layout, as SDL's game controllers and
/// the Gamepad API's standard mapping both know them.
enum class TPadButton { South, East, West, North, Back, Start, Up, Down, Left, Right };
constexpr size_t kPadButtonCount = 10; ///< how many TPadButton values there are

/// The running program's facts; a layer below the game reads them instead of naming it.
struct TProgramFacts {
    /// The name in every message ("NAME: error: ...") and of the program's folders.
    std::string Name = "program";
    /// The window's title.
    std::string Title = "program";
    /// The window's class on the desktop (and the desktop entry's id).
    std::string AppId = "program";
    /// The folder of the program's files in an install (share/DATAFOLDER, beside bin/) and of the
    /// player's files (saved games, screenshots).
    std::string DataFolderName = "program";
    /// The window's icon, a BMP among the program's files; "" for none.
    std::string IconFile;
    /// What --version prints, a line of its own.
    std::string VersionText;
    /// The key (a virtual-key code) each controller button stands for, indexed by TPadButton; 0
    /// leaves the button alone. Which buttons play is the program's choice: by default none.
    std::array<uint32_t, kPadButtonCount> PadKeys{};
    /// The key a tap or click on the picture stands for, pressed and let go at once; 0 for none.
    uint32_t TapKey = 0;
};

/// Replaces the facts; call once, at the start of main.
void SetProgramFacts(const TProgramFacts& Facts);
/// The facts set last; the defaults (every name "program") before SetProgramFacts.
const TProgramFacts& ProgramFacts();

/// The key the program's facts give controller button Button; 0 for none.
uint32_t PadKey(TPadButton Button);

/// Whether Name can be a folder of the program's own inside another folder: not empty, not "." or
/// "..", no separator. A folder name that is not would put the program's files somewhere else.
bool IsPlainFolderName(std::string_view Name);

/// What a report is: something failed, or something is off but the program goes on.
enum class TReportKind { Error, Warning };

/// The line a report is: "NAME: error: MESSAGE\n" or "NAME: warning: MESSAGE\n", NAME the
/// program's name. Every line the program writes about what went wrong has this form.
std::string ReportLine(TReportKind Kind, const std::string& Message);

/// Tells the player on standard error, one line (ReportLine). The one way the program reports
/// what went wrong outside the game's own dialogs.
void Report(TReportKind Kind, const std::string& Message);
/// "NAME: error: MESSAGE" on standard error.
inline void ReportError(const std::string& Message) {
    Report(TReportKind::Error, Message);
}
/// "NAME: warning: MESSAGE" on standard error.
inline void ReportWarning(const std::string& Message) {
    Report(TReportKind::Warning, Message);
}

/// Writes Line (with its line end) to standard error in one write and flushes it, so that lines
/// of two threads or processes never mix. Through C's stdio: no iostream is linked for it.
void WriteStandardError(std::string_view Line);

} // namespace lumo
