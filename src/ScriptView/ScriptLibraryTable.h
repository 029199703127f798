// Every script library of the game, handed to LuaLibMan by the program and by the tools that run games.
#pragma once

/// Hands every library to LuaLibMan, and gives mission scripts the keys and the screen; and takes them back.
void addScriptLibraries();
void removeScriptLibraries();
