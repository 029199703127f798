#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class LuaLibrary;

/// "luaappmisc": the movie recorder, the version line, screenshots and the console's help.
LuaLibrary makeLuaAppMiscLib();
/// What the console's help says of the text: the script function of that name, or else each whose name begins with it
/// in any case, one line each in name order, with its types and what it does; a line that says so when none does. It
/// looks through the registry's libraries and the others given, those bound into the console's state by themselves.
std::vector<std::string> scriptHelp(std::string_view name, std::span<const LuaLibrary* const> others = {});
/// "luagamesettings": the rubric and the chosen game options.
LuaLibrary makeLuaGameSettingsLib();
