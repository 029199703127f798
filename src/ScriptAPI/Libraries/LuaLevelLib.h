#pragma once

#include "Math/Matrix.h"

#include <string_view>

class LuaLibrary;
class Squadron;

/// "lualoadlevel": what a level file builds its universe with.
LuaLibrary makeLuaLoadLevelLib();

/// A squadron that is awake and in formation at that place. A `count` of 0 is the type's own size.
Squadron& spawnSquadron(std::string_view name, std::string_view shipType, int playerIndex, int count,
                        const vector3& position, const matrix3& orientation);
