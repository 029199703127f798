/*
 * Sets up the match and gives tests a way into the computer player's side of it. A test starts the
 * game, spawns ships, lets time pass, then talks to the player's own Lua state: run() executes
 * statements and ask() reads one number back through a global. The match must have been started
 * first, since the player is looked up on each call.
 */
#pragma once

#include "App/Session/GameObj.h"
#include "CPUPlayer/Economy/CpuResourceManager.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "CPUPlayer/VKRCpuPlayer.h"
#include "Rules/Players/Player.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

/// A Korvessan player who does nothing, against a Drakth computer player.
class CpuTest : public testing::Test {
protected:
    static constexpr int kHuman = 0;
    static constexpr int kCpu = 1;

    /// With a script that knows the classes but decides nothing.
    void startPassive(std::string_view level = {}) {
        game.setup.humans = 1;
        game.writeData("ai/default.lua", R"(
            dofilepath("data:ai/classes.lua")
            function oninit() classifyTypes() SetResourceDockFamily("Resource") end)");
        game.start(level);
    }

    static VKRCpuPlayer& cpu(int player = kCpu) {
        // The cast is unchecked, so the index must be that of a computer player.
        return static_cast<VKRCpuPlayer&>(*GameObj::i()->findCpuPlayer(player));
    }
    static CpuFleetCommand& fleet() { return *cpu().common().fleetCommand; }
    static CpuResourceManager& resources() { return *cpu().common().resourceManager; }

    static void run(const std::string& statements) {
        ASSERT_TRUE(cpu().common().lua.RunString(statements)) << statements;
    }
    // If the statement fails, the ASSERT leaves only run(), and the read below still happens.
    // -12345 comes back when there is no number to read.
    static double ask(const std::string& expression) {
        run("answer = " + expression);
        return cpu().common().lua.GetOr("answer", -12345.0);
    }

    void fund(int player, int units) { game.player(player).setResourceUnitsRaw(toFixedRU(units)); }
    void spawnMany(int count, const char* type, int player, const vector3& position) {
        // The ships stand in a row along y: three of them at 0, 300 and 600 from the position.
        for (int i = 0; i < count; ++i)
            game.spawn(type, player, position + vector3{0, 300.0f * static_cast<float>(i), 0});
    }

    /// Level statements for three large asteroids round a point of the plane.
    static std::string field(int x, int z) {
        std::string statements;
        for (const int offset : {-900, 0, 900})
            statements += strFormat("addAsteroid('Asteroid_4', {%d, 0, %d}, 100, 0, 0, 0, 0)\n", x + offset, z);
        return statements;
    }

    TestGame game;
};
