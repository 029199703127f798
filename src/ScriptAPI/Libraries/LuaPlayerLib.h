// What scripts may read and change of one player: resources, research, build options, ships, colours and life.
#pragma once

#include "Math/Vector.h"

class LuaLibrary;
class TeamColour;

/// "luaplayer"
LuaLibrary makeLuaPlayerLib();
/// "luaplayer_console", which only reads the resources.
LuaLibrary makeLuaPlayerConsoleLib();

// Shared with the functions for groups.

void addTacticsConstants(LuaLibrary& lib);
/// The engine trails take the base colour.
void paintTeamColour(TeamColour& colour, const vector3& base, const vector3& stripe);
