#pragma once
/// \file
/// The headless display's input script: one command per line, read once before the run starts so
/// that a malformed script stops the program before anything is shown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace lumo {

/// A script that cannot be used. The message is "FILE:LINE: problem" (or "FILE: problem" when the
/// file itself cannot be read), ready to be printed as one line.
class EScriptError : public Exception {
    using Exception::Exception;
};

/// A command of the script language: clock, idle, key, keyup, paint, lose, regain.
enum class TScriptOp : uint8_t { Clock, Idle, Key, KeyUp, Paint, Lose, Regain };

/// One line of a script.
struct TScriptCommand {
    TScriptOp Op = TScriptOp::Idle; ///< what the line does
    /// clock: the new tick count; idle: the number of turns; key, keyup: the virtual-key code.
    uint32_t Value = 0;
    /// Milliseconds the clock moves on before the turn or the message (idle: before each turn).
    uint32_t Ms = 0;
    /// 1-based line of the command in its file.
    uint32_t Line = 0;
    /// Every field equal.
    bool operator==(const TScriptCommand&) const = default;
};

/// A parsed script.
struct TScript {
    std::string FileName;                 ///< where it came from, for messages
    std::vector<TScriptCommand> Commands; ///< in file order, blank and comment lines left out
};

/// The clock step of an idle turn when the script gives none, and of an unscripted run.
constexpr uint32_t kDefaultIdleMs = 16;
/// The most turns one idle command may ask for. A million turns is over four hours of virtual
/// time at the default step; a larger count is far more likely a typo than a wish, and longer runs
/// can repeat the line.
constexpr uint32_t kMaxIdleTurns = 1000000;
/// Scripts larger than this are refused before they are read (a device or a wrong file).
constexpr size_t kMaxScriptBytes = 16u * 1024u * 1024u;

/// Parses script text; FileName only names the source in error messages. Accepts LF and CRLF line
/// ends and a leading UTF-8 byte-order mark. Raises EScriptError.
TScript ParseScript(std::string_view text, const std::string& fileName);
/// Reads and parses a script file. Raises EScriptError.
TScript LoadScript(const std::string& path);

/// The virtual-key code of a key name of the script language (lower case), or 0 when unknown.
uint32_t ScriptKeyCode(std::string_view name);
/// The name of a virtual-key code in the script language; empty when the language has none.
std::string_view ScriptKeyName(uint32_t code);

} // namespace lumo
