/*
 * Builds two script libraries, one for the application's odds and ends and one for the settings of
 * the current game, and answers the console's questions about script functions. A help request
 * goes from writeHelp, which adds the libraries outside the registry, to scriptHelp, which
 * searches them all and returns finished lines; writeHelp then sends these to the trace output.
 * The settings functions ask GameSettings anew at each call, so scripts see the current values.
 */
#include "App/LuaAppLibs.h"

#include "App/AppObj.h"
#include "App/Session/GameObj.h"
#include "App/VersionInfo.h"
#include "Debug/Debug.h"
#include "Menus/GameSetup.h"
#include "Scriptory/FunctionText.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/Setup/GameSettings.h"
#include "SimVis/MovieRecorder.h"
#include "SimVis/Screenshot.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

std::string getVersionInfo() {
    return strFormat("Version: %d.%d (%s %s)  Net: %d", VersionInfo::kMajorVersion, VersionInfo::kMinorVersion,
                     "Tamsel Alpha", "March 2014", VersionInfo::kNetworkVersion);
}

std::string getGameSetting(std::string_view option) {
    return GameSettings::i()->getOptionChoice(option);
}

/// A function as the script reference gives it: the names of its parameters where it has them, its types unless it
/// reads its own arguments, and what it does.
std::string helpLine(const LuaBinding::Function& function) {
    // The heading equals the bare name when the parameters have no names. A raw function, which
    // reads its own arguments, has no types to show, so without parameter names it is written as
    // Name(...).
    std::string line = LuaBinding::heading(function);
    const bool namesParameters = line != function.name;
    if (!function.raw)
        line += (namesParameters ? " " : "") + LuaBinding::types(function);
    else if (!namesParameters)
        line += "(...)";
    if (!function.summary.empty())
        line += ": " + function.summary;
    return line;
}

/// Besides the registry's libraries the console has the application's timed rules, and the local player's queries while
/// a game runs.
void writeHelp(std::optional<std::string_view> name) {
    // The application has to exist by now, while the game may be absent or have no side functions
    // yet.
    std::vector<const LuaLibrary*> others{&AppObj::i()->getRuleFunctions()};
    if (const GameObj* game = GameObj::i(); game && game->getSideFunctions())
        others.push_back(game->getSideFunctions());
    for (const std::string& line : scriptHelp(name.value_or(""), others))
        dbTracef("%s", line.c_str());
}

}  // namespace

// Looks for exact matches and for names that merely begin with the text in one pass, and uses the
// second group only if the first is empty. The collected pointers belong to the libraries and are
// used only during the call; the caller gets text of its own.
std::vector<std::string> scriptHelp(std::string_view name, std::span<const LuaLibrary* const> others) {
    if (name.empty())
        return {"?Name tells what the script function Name takes and does; ?Start lists those whose names begin so."};
    std::vector<const LuaBinding::Function*> named;
    std::vector<const LuaBinding::Function*> begun;
    std::vector<const LuaLibrary*> libraries = LuaLibMan::Libraries();
    libraries.insert(libraries.end(), others.begin(), others.end());
    for (const LuaLibrary* library : libraries)
        for (const auto& function : library->functions()) {
            // The exact match respects case, the beginning does not: "help" finds that function
            // alone, whereas "Help" lists it along with any others that begin so.
            const bool isNamed = function->name == name;
            if (!isNamed && !startsWithNoCase(function->name, name))
                continue;
            // A function that two libraries hold is told once.
            auto& list = isNamed ? named : begun;
            // The first library wins, and the registry's libraries come before the others. The
            // check is made per list.
            if (std::ranges::none_of(list, [&](const auto* other) { return other->name == function->name; }))
                list.push_back(function.get());
        }
    const auto& found = named.empty() ? begun : named;
    if (found.empty())
        return {"No script library holds a function called " + std::string(name) + " or one whose name begins so."};
    std::vector<const LuaBinding::Function*> sorted = found;
    // The order is by character code, so capitals come before small letters.
    std::ranges::stable_sort(sorted, {}, &LuaBinding::Function::name);
    std::vector<std::string> lines;
    for (const LuaBinding::Function* function : sorted)
        lines.push_back(helpLine(*function));
    return lines;
}

LuaLibrary makeLuaAppMiscLib() {
    LuaLibrary lib("luaappmisc");
    MovieRecorder::bindFunctions(lib);
    lib.bind("GetVersionInfo", &getVersionInfo)
        .does("A line with the game's version and the version of its network protocol.");
    bindScreenshotFunctions(lib);
    lib.bind("help", &writeHelp)
        .does("Writes to the console and the log what the script function of that name takes and does, or lists those "
              "whose names begin with the text; the console's ?Name asks it.");
    return lib;
}

LuaLibrary makeLuaGameSettingsLib() {
    LuaLibrary lib("luagamesettings");
    lib.constant("GR_CAMPAIGN", GameRubric::Campaign);
    lib.constant("GR_SKIRMISH", GameRubric::Skirmish);
    lib.constant("GR_MULTIPLAYER", GameRubric::Multiplayer);
    lib.bind("GetGameRubric", [] { return GameSettings::i()->getGameRubric(); })
        .does("The kind of game being played: one of the GR_ constants.");
    lib.bind("GetGameSettingAsString", &getGameSetting)
        .does("The chosen value of the game's setting of that name, as text.");
    // Goes through the text of the setting, so both getters agree on the choice. The result is
    // narrowed to float, which cannot hold every whole number above 16,777,216.
    lib.bind("GetGameSettingAsNumber",
             [](std::string_view option) { return static_cast<float>(strtodEnglish(getGameSetting(option))); })
        .does("The chosen value of the game's setting of that name, as a number.");
    lib.bind("EnableBuildInBadges", [] { UI::GameSetup::enableBuiltInBadges(true); })
        .does("Offers the game's own badges in the game's setup.");
    return lib;
}
