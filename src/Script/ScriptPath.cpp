/*
 * Decides which files scripts may open and installs that rule as the interpreter's path gate. The
 * same test serves native functions that take a path or a file name, with a trace on refusal.
 */
#include "Script/ScriptPath.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Orvask/PathText.h"
#include "Scriptory/Scriptory.h"
#include "Util/Text.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

/// The aliases under which the game's data lies, in every edition and with every mod.
constexpr std::array<std::string_view, 3> kDataAliases{"data", "locale", "builtin"};

bool startsWithDataAlias(std::string_view path) {
    const std::size_t colon = path.find(':');
    // Only the text before the first colon counts, in any case: "DATA:x.lua" passes, while a path
    // without a colon does not.
    if (colon == std::string_view::npos)
        return false;
    const std::string alias = toLower(std::string(path.substr(0, colon)));
    return std::ranges::find(kDataAliases, alias) != kDataAliases.end();
}

}  // namespace

bool isDataScriptPath(std::string_view path) {
    // Splitting at colons and both slashes finds ".." only as a whole piece: "data:a/../b" is
    // refused, "data:a..b" is not.
    const std::vector<std::string> pieces = splitText(path, ":/\\");
    return startsWithDataAlias(path) && FilePath::ContainsAlias(path) &&
           std::ranges::find(pieces, "..") == pieces.end();
}

bool mayOpenDataScriptPath(std::string_view function, std::string_view path) {
    if (isDataScriptPath(path))
        return true;
    dbTracef("%s: '%s' is no file of the data (a path must start with data:, locale: or builtin: and hold no '..')",
             std::string(function).c_str(), std::string(path).c_str());
    return false;
}

bool mayNameDataFile(std::string_view function, std::string_view name) {
    return !PathText::aliasOf(name) || mayOpenDataScriptPath(function, name);
}

void confineScriptFiles() {
    LuaSetPathGate(&isDataScriptPath);
}
