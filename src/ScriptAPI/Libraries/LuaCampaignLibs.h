// What mission scripts use to end the game, to save it and to keep the player's objectives.
#pragma once

class LuaLibrary;

LuaLibrary makeLuaCampaignLib();
LuaLibrary makeLuaObjectivesLib();

/// What "Objective_Select" does: the screen that lists the objectives sets it while it exists, and null takes it away.
using ObjectiveSelector = void (*)(int objectiveId);
void setObjectiveSelector(ObjectiveSelector selector);
