// Every script library of the game, handed to LuaLibMan by the program and by the tools that run games.
#pragma once

/// Hands every library to LuaLibMan, and takes them back.
void addScriptLibraries();
void removeScriptLibraries();
