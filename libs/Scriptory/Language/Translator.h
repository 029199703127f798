// Scripts are written in Lua 4.0 and run on a Lua 5.1 interpreter, so each is translated as it loads. The translation
// keeps every statement on its line, which makes the interpreter's error messages right for the original.
//
//   a < b, not a          give 1 or nil: no boolean ever reaches a variable
//   a or b and c          `and` and `or` bind alike, from the left
//   a .. b, a ^ b         call helpers, for 16 digits and for the same bits on every machine
//   %name                 a copy, handed to the function by a wrapper as it is created
//   for k, v in t         walks the keys in sorted order, whatever the table's history
//   function (...)        the extra arguments become the table `arg`
//   {f()}                 holds one value; brackets round a call, on the other hand, change nothing
//   true, false, in       are ordinary names
//
// Bytecode cannot pass: it is not Lua 4.0 source.
#pragma once

#include "Scriptory/Language/Lexer.h"

namespace Lua4 {

enum class Dialect {
    Full,
    DataOnly,  ///< assignments alone: no calls, functions or loops
};

/// In any script, the table of globals. Saved data needs it for globals whose names cannot be written.
inline constexpr std::string_view kGlobalsName = "_GLOBALS";

/// Gives a Lua 5.1 chunk that takes the values of pushHelpers and returns the script as a function. Throws SyntaxError.
std::string translate(std::string_view source, Dialect dialect);

}  // namespace Lua4
