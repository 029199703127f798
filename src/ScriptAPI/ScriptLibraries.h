// The game's script libraries, and which script states get which.
#pragma once

#include <span>
#include <string_view>

class Scriptory;

// The libraries themselves are handed to LuaLibMan by the program (ScriptView/ScriptLibraryTable.h); the states below
// ask for them by name.

void registerLibraries(Scriptory& state, std::span<const std::string_view> names);
/// Runs the library's hook, if it has one, after each library is taken out of the state.
void deregisterLibraries(Scriptory& state, std::span<const std::string_view> names);
/// What to clear when a state gives the named library back; null takes the hook away.
void setOnDeregister(std::string_view name, void (*hook)());

/// The application's state, which runs the front end and the console.
inline constexpr std::string_view AppLuaLibraryNames[] = {"debugrender",    "luagameio",    "luaappmisc",
                                                          "LuaMenuSupport", "luaappmainui", "luauserinterface"};

/// Added to the application's state while a game runs.
inline constexpr std::string_view LuaLibraryNameTable[] = {
    "luacampaign", "statlogging",  "luaping",        "luasubtitle",   "luacpu",         "luafx",
    "luanis",      "luanisdebug",  "luasywatcher",   "lualight",      "luasound",       "luaobjectives",
    "luasensor",   "luateamquery", "luateamactions", "luahyperspace", "luaplayer",      "luauniverse",
    "luarender",   "luagamemisc",  "luacamera",      "luagamemainui", "luagamesettings"};

/// Mission and game-rule scripts.
inline constexpr std::string_view VornLuaLibraryNames[] = {
    "luacampaign",     "luaplayer", "luasubtitle", "luaobjectives",    "luauniverse",    "luateamquery",
    "luateamactions",  "luasensor", "luaping",     "statlogging",      "luasound",       "luahyperspace",
    "luacamera",       "luafx",     "luanis",      "luauserinterface", "LuaMenuSupport", "luacpu",
    "luagamesettings", "luaATI",    "lualight"};

/// Level files.
inline constexpr std::string_view LevelLuaLibraryNames[] = {"lualoadlevel", "lualight", "luafog", "luasound",
                                                            "luashadow"};
