// What mission scripts use to end the game, to save it and to keep the player's objectives.
#pragma once

class LuaLibrary;

LuaLibrary makeLuaCampaignLib();
LuaLibrary makeLuaObjectivesLib();
