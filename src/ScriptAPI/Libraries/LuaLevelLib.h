#pragma once

#include "Math/Matrix.h"

#include <string>
#include <string_view>

class LuaLibrary;
class Squadron;

// The program puts "lualoadlevel" together (ScriptView/Libraries/LuaLevelViewLib.h), in this order: the objects, the
// camera and the background, the world, the wind of effects and the ambient sound, and the reactive fleet. The parts
// that build the universe are bound here.

/// The races, squadrons, missiles, groups, resources, scenery, volumes and paths.
void bindLevelObjects(LuaLibrary& lib);
/// The world's bounds and the ambient colours of clouds.
void bindLevelWorld(LuaLibrary& lib);
/// The slots of the reactive fleet.
void bindLevelReactiveFleet(LuaLibrary& lib);

/// Begins a name whose object the command line describes, for test runs.
inline constexpr std::string_view kFromCommandLine = "FROM_CMD";
/// Replaces the vector by the option's "x,y,z", if it has one.
void readVectorOption(const std::string& option, vector3& value);

/// A squadron that is awake and in formation at that place. A `count` of 0 is the type's own size.
Squadron& spawnSquadron(std::string_view name, std::string_view shipType, int playerIndex, int count,
                        const vector3& position, const matrix3& orientation);
