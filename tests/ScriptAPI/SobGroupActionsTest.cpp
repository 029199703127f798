/*
 * Runs sobgroup functions as Lua in the mission's own state and reads the outcome back from the
 * game, the trace reports or a Lua global. The fixture spawns one squadron into each of three
 * groups, and the tests then check that a refused call is traced and changes nothing. One test's
 * calls share one game, so what a call leaves behind is seen by the next.
 */
#include "Rules/Players/Player.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

/// Player 0 has the groups "carrier" and "scouts", player 1 "enemy", all at the origin; "out" is empty.
class SobGroupActions : public testing::Test {
protected:
    void SetUp() override {
        game.start(R"lua(addPoint("home", {0, 0, 0}, {0, 0, 0}) addSphere("goal", {0, 0, 0}, 5000))lua");
        run(R"lua(
            function spawn(player, type, group)
                SobGroup_Create(group)
                SobGroup_SpawnNewShipInSobGroup(player, type, group, group, "home")
            end
            spawn(0, "Kor_Carrier", "carrier")
            spawn(0, "Kor_Scout", "scouts")
            spawn(1, "Drk_Collector", "enemy")
            SobGroup_Create("out"))lua");
        game.step();
    }

    static void run(const std::string& lua) { EXPECT_TRUE(Vorn::i()->getState().RunString(lua)) << lua; }

    static double ask(const std::string& expression) {
        // The value passes through the global "answer"; a nil result reads back as -999, which no
        // test expects.
        run("answer = " + expression);
        return Vorn::i()->getState().GetOr("answer", -999.0);
    }

    bool traces(const std::string& lua, std::string_view text) {
        // Dropped first, so that a trace left by an earlier call cannot satisfy the check.
        game.reports.traces.clear();
        run(lua);
        return game.reports.contains(text);
    }

    // Looks the hold up anew on each call, so no pointer is kept across a save and load.
    AutoLaunchMode carrierMode() { return game.squadron("carrier").getFirstShip()->getShipHold()->getAutoLaunch(); }

    TestGame game;
};

}  // namespace

TEST_F(SobGroupActions, NoCallChangesWhatAPlayersOwnGroupHolds) {
    // In the last two calls the player's group is the second argument, because the result would be
    // stored there.
    const char* const changes[] = {
        "SobGroup_Clear('Player_Ships0')",
        "SobGroup_SobGroupAdd('Player_Ships0', 'enemy')",
        "SobGroup_FillUnion('Player_Ships0', 'scouts', 'enemy')",
        "SobGroup_FillCompare('Player_Ships0', 'scouts', 'enemy')",
        "SobGroup_FillSubstract('Player_Ships0', 'Player_Ships0', 'scouts')",
        "SobGroup_FillShipsByType('Player_Ships0', 'scouts', 'Kor_Scout')",
        "SobGroup_FillShipsByFamily('Player_Ships0', 'scouts', 'attackFamily', 'Fighter')",
        "SobGroup_RemoveType('Player_Ships0', 'Kor_Scout')",
        "SobGroup_FillSobGroupInVolume('Player_Ships0', 'enemy', 'goal')",
        "SobGroup_FillProximitySobGroup('Player_Ships0', 'enemy', 'scouts', 9000)",
        "SobGroup_GetAttackers('scouts', 'Player_Ships0')",
        "SobGroup_GetSobGroupCapturingGroup('scouts', 'Player_Ships0')",
    };
    for (const char* change : changes) {
        EXPECT_TRUE(traces(change, "cannot change a player's own sobgroup (Player_Ships0)")) << change;
        // Still the carrier and the scouts. Nothing is reset between the calls, so damage done by
        // one would show in those that follow too.
        EXPECT_EQ(game.player(0).getOwnedSquadrons().size(), 2u) << change;
        EXPECT_EQ(ask("SobGroup_GroupInGroup('Player_Ships0', 'scouts')"), 1) << change;
    }
}

TEST_F(SobGroupActions, ACarrierKeepsOnlyTheLaunchModesThatItKnows) {
    run("SobGroup_SetAutoLaunch('carrier', ShipHoldStayDockedAlways)");
    EXPECT_EQ(carrierMode(), AutoLaunchMode::StayDockedAlways);
    for (const char* mode : {"3", "-1", "99"}) {
        EXPECT_TRUE(traces(std::string("SobGroup_SetAutoLaunch('carrier', ") + mode + ")", "bad launch mode")) << mode;
        EXPECT_EQ(carrierMode(), AutoLaunchMode::StayDockedAlways) << mode;
    }
    // The refused numbers left the first mode in place, and that mode must also come back from the
    // save.
    game.saveAndLoad();
    EXPECT_EQ(carrierMode(), AutoLaunchMode::StayDockedAlways);
}

TEST_F(SobGroupActions, NamesThatTheGameDoesNotHaveAreTracedAndChangeNothing) {
    EXPECT_TRUE(
        traces("built = SobGroup_CreateShip('carrier', 'Kor_Nothing')", "could not find ship type (Kor_Nothing)"));
    // ask() reads numbers, so nil is turned into 1 here.
    EXPECT_EQ(ask("built == nil and 1 or 0"), 1);
    EXPECT_EQ(game.player(0).getOwnedSquadrons().size(), 2u);

    EXPECT_TRUE(
        traces("SobGroup_FormStrikeGroup('scouts', 'Phalanx')", "could not find strike group formation (Phalanx)"));
    EXPECT_EQ(ask("SobGroup_InStrikeGroup('scouts')"), 0);
    // A formation that exists does form the group, so the 0 above is due to the name and not to
    // the scouts.
    run("SobGroup_FormStrikeGroup('scouts', 'screen')");
    EXPECT_EQ(ask("SobGroup_InStrikeGroup('scouts')"), 1);
}
