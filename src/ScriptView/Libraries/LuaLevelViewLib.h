// What a level file builds its universe with, and how it sets up the view of it.
#pragma once

class LuaLibrary;

/// "lualoadlevel": squadrons, scenery, volumes and paths, the camera, the background, the world and the ambient sound.
LuaLibrary makeLuaLoadLevelLib();
