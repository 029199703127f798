// What scripts do with the view of the whole battlefield.
#pragma once

class LuaLibrary;

/// "luasensor": opening and closing it, whether the player may, and the distances of its camera.
LuaLibrary makeLuaSensorLib();
