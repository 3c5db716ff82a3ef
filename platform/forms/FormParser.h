#pragma once
/// \file
/// The form-definition text format, read into a tree:
///
///   object Name: TClass          (or `inherited Name: TClass` for a component already there)
///     Property = value           (dotted names reach object properties: Font.Name = 'Arial')
///     object Child: TOther ... end
///   end
///
/// Values: integers (-5, $FF), floats (1.5, -0.25, 1e3), identifiers (True, clBlack, FormShow),
/// strings ('it''s' #13#10 'more', pieces joined side by side or by +), sets ([a, b]) and binary
/// data ({0A1B ...} over as many lines as needed). The properties of an object come before its
/// nested objects, which go at most 64 levels deep (the root is one). A minus sign before a hex
/// number negates its magnitude, which then has the range of a negative decimal; a real too small
/// for a double reads as zero, one too large is refused; `#` codes are Unicode scalar values.
/// Anything else raises EReadError "FILE:LINE: what is wrong".
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/TypeInfo.h"

namespace lumo {

/// One `Property = value` line.
struct TFormProperty {
    std::string Name; ///< as written, dots included
    TValue Value;     ///< the value, pieces of a string already joined
    int Line = 0;     ///< the line it starts on, for messages
};

/// One object of the tree, with its properties and nested objects in the order written.
struct TFormObject {
    bool Inherited = false;                ///< written `inherited`, not `object`
    std::string Name;                      ///< may be empty
    std::string ClassName;                 ///< the class after the colon
    int Line = 0;                          ///< the line of its `object` or `inherited`
    std::vector<TFormProperty> Properties; ///< its own properties
    std::vector<TFormObject> Children;     ///< its nested objects
};

/// How deep objects may nest, the root counting as 1: far deeper than any real form, far
/// shallower than the stack allows even under a sanitizer.
constexpr int kMaxFormNesting = 64;

/// Parses one definition: exactly one root object and nothing after it.
TFormObject ParseFormDefinition(std::string_view Text, std::string_view FileName);

} // namespace lumo
