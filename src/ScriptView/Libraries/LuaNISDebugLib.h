// The developer's handles on cinematics.
#pragma once

class LuaLibrary;

/// "luanisdebug": play the debug cinematic, step it back, pause it, release the camera, choose what the debug view
/// draws.
LuaLibrary makeLuaNISDebugLib();
