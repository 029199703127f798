// The script libraries that set the scene: its lights, its fog, the colour of its shadows, and the camera.
#pragma once

class LuaLibrary;

LuaLibrary makeLuaLightLib();
LuaLibrary makeLuaFogLib();
LuaLibrary makeLuaShadowLib();
LuaLibrary makeLuaCameraLib();
