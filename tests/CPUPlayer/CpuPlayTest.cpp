/*
 * Plays short matches on the game's own clock and checks what the computer player makes its ships
 * do: harvest, group, attack, defend, scout and build. Apart from the one that runs the game's own
 * script, the tests start with a script that decides nothing, so the tuning globals and orders a
 * test gives through run() are what steers the player. Ships are spawned first and time must pass
 * before a check, because groups, states and counts are read as the player has worked them out by
 * then.
 */
#include "CPUPlayer/Fleet/AttackState.h"
#include "CpuTest.h"
#include "Rules/Production/ResearchManager.h"
#include "Ship/Ship.h"

namespace {

class CpuPlay : public CpuTest {
protected:
    // The pointers are borrowed from the fleet command, which owns the groups. They are gathered
    // anew for each check, as groups that merge while the game runs may leave an older list
    // dangling.
    static std::vector<const FleetGroup*> military() {
        std::vector<const FleetGroup*> groups;
        for (const auto& group : fleet().getGroups()) {
            if (group->getKind() == GroupKind::Military)
                groups.push_back(group.get());
        }
        return groups;
    }

    static auto countInState(CpuStateID state) {
        return std::ranges::count(military(), state, &FleetGroup::getStateId);
    }
};

}  // namespace

TEST_F(CpuPlay, CollectorsWorkTheNearestFieldAndARefineryFollows) {
    // Nine asteroids, but two blobs: the fields at z 7000 and 8700 lie 1700 apart and count as
    // one, the field at -25000 is the other.
    startPassive(field(0, 7000) + field(0, 8700) + field(0, -25000));
    ASSERT_EQ(resources().getBlobs().size(), 2u);
    run("cp_processResource = 0");
    const Squadron& refinery = game.spawn("Drk_Refinery", kCpu);
    spawnMany(3, "Drk_Collector", kCpu, {1000, 0, 0});
    game.run(6s);
    // With the switch off nobody collects, yet the slots are counted all the same.
    EXPECT_EQ(ask("GetNumCollecting()"), 0);
    EXPECT_EQ(ask("GetActiveCollectorSlots()"), 54);

    run("cp_processResource = 1");
    EXPECT_TRUE(game.runUntil(
        [&] { return refinery.getPosition().z > 5000 && game.player(kCpu).getResourceUnits() >= 600; }, 240s));
    EXPECT_EQ(ask("CollectorsAtBlob(GetActiveBlobAt(0))"), 3);
    EXPECT_EQ(ask("CollectorCapacityOfRefineriesAtBlob(0)"), 4);
    // A worked blob is also a place to defend, tied to the fleet's list by its id.
    EXPECT_TRUE(fleet().targets().defend.find(resources().getBlobs()[0].defendTargetId));
}

TEST_F(CpuPlay, NoCollectorGetsStuckAtAMothershipsPadsOrAmongCloseAsteroids) {
    startPassive(field(0, 3000));
    game.spawn("Drk_Mothership", kCpu);
    spawnMany(6, "Drk_Collector", kCpu, {0, 0, 1800});
    // 2400 units, an average of 400 for each of the six collectors.
    EXPECT_TRUE(game.runUntil([&] { return game.player(kCpu).getResourceUnits() >= 2 * 6 * 200; }, 250s));
}

TEST_F(CpuPlay, GroupsMergeWakeAtFiveAndAreSentByQuota) {
    startPassive();
    game.spawn("Drk_Carrier", kCpu, {20000, 0, 0});
    spawnMany(4, "Drk_Fighter", kCpu, {17000, 0, 0});
    run("AttackNow()");
    game.run(5s);
    ASSERT_EQ(military().size(), 1u);
    EXPECT_EQ(countInState(CpuStateID::Idle), 1);

    // No second AttackNow() is given: the order made while the group had four fighters still holds
    // when the fifth joins it.
    game.spawn("Drk_Fighter", kCpu, {17000, 0, 500});
    game.run(3s);
    EXPECT_EQ(countInState(CpuStateID::Attack), 1);

    // Fifteen more fighters fill three groups of five. With the one already out that makes four,
    // and 50 percent of four is two, so the next order sends just one more.
    run("cp_maxGroupSize = 5 cp_attackPercent = 50");
    spawnMany(15, "Drk_Fighter", kCpu, {17000, -2000, 1000});
    game.run(7s);
    EXPECT_EQ(countInState(CpuStateID::Defend), 3);
    run("AttackNow()");
    game.run(3s);
    EXPECT_EQ(countInState(CpuStateID::Attack), 2);
}

TEST_F(CpuPlay, AnAttackCrossesTheMapThroughASaveAndDestroysItsTarget) {
    startPassive();
    game.spawn("Drk_Carrier", kCpu, {13000, 0, 0});
    spawnMany(5, "Drk_BeamFrigate", kCpu, {11000, 0, 0});
    game.spawn("Kor_Refinery", kHuman, {-10000, 0, 0});
    run("AttackNow() memory = {1, 2} cp_maxGroupSize = 9");
    game.run(30s);

    // No reference to a squadron is kept across the load, and cpu() is looked up again by each
    // call below.
    game.saveAndLoad();
    EXPECT_EQ(ask("memory[2]"), 2);
    // Read without a refresh, so this is the tuning the loaded player holds.
    EXPECT_EQ(cpu().common().tuning.maxGroupSize, 9u);
    EXPECT_EQ(countInState(CpuStateID::Attack), 1);
    EXPECT_TRUE(game.runUntil([&] { return game.player(kHuman).getOwnedSquadrons().empty(); }, 400s));
    EXPECT_EQ(ask("GetChosenEnemy()"), kHuman);
}

TEST_F(CpuPlay, AGroupThatIsOutmatchedStaysAtHome) {
    startPassive();
    game.spawn("Drk_Carrier", kCpu, {15000, 0, 0});
    spawnMany(5, "Drk_Fighter", kCpu, {12000, 0, 0});
    game.spawn("Kor_Carrier", kHuman, {-15000, 0, 0});
    spawnMany(6, "Kor_Corvette", kHuman, {-14000, 0, 0});
    run("AttackNow()");
    game.run(30s);
    // Must hold before military()[0] is read, which needs a group to be there.
    ASSERT_EQ(countInState(CpuStateID::Attack), 1);
    // Being in the attack state is not the same as setting out: the group began at x 12000 and is
    // still near it.
    EXPECT_GT(military()[0]->getPosition().x, 9000);

    // The group has exactly five ships, so this size makes it go in spite of the odds.
    run("cp_forceAttackGroupSize = 5");
    game.run(30s);
    EXPECT_LT(military()[0]->getPosition().x, 9000);
}

TEST_F(CpuPlay, DefendersMeetARaidAndItIsRememberedAWhile) {
    startPassive();
    game.spawn("Drk_Carrier", kCpu, {15000, 0, 0});
    spawnMany(5, "Drk_Corvette", kCpu, {12000, 0, 0});
    game.run(5s);
    EXPECT_EQ(ask("HaveBeenAttacked()"), 0);

    game.spawn("Kor_Bomber", kHuman, {19500, 0, 0}).setTactics(TacticsType::Passive);
    game.run(3s);
    EXPECT_EQ(ask("UnderAttackValue()"), 10);
    ASSERT_TRUE(game.runUntil([&] { return game.player(kHuman).getOwnedSquadrons().empty(); }, 120s));
    game.run(4s);
    EXPECT_EQ(ask("UnderAttack()"), 1);
    game.run(10s);
    // Packs two flags into one number: 1 means the attack is over but remembered, 11 would mean it
    // is still going on.
    EXPECT_EQ(ask("10 * UnderAttack() + HaveBeenAttacked()"), 1);
}

TEST_F(CpuPlay, AScoutGoesToLookAndCloaksComeOnNearTheEnemy) {
    startPassive();
    game.spawn("Drk_Carrier", kCpu, {12000, 0, 0});
    game.spawn("Kor_GateShip", kHuman, {12000, 0, 22000});
    game.spawn("Kor_Refinery", kHuman, {-12000, 0, 0});
    const Squadron& scout = game.spawn("Drk_Scout", kCpu, {10000, 0, 0});
    const Squadron& infiltrator = game.spawn("Drk_Infiltrator", kCpu, {12000, 0, 20000});
    game.run(3s);
    EXPECT_TRUE(infiltrator.getFirstShip()->isDoingAbility(AB_Cloak));

    EXPECT_TRUE(game.runUntil([&] { return scout.getPosition().x < -5000; }, 90s));
    EXPECT_EQ(scout.getTactics(), TacticsType::Passive);
}

TEST_F(CpuPlay, TheGamesOwnScriptHarvestsResearchesAndBuildsAMixedFleet) {
    game.setup.humans = 1;
    game.start(field(15000, 3000));
    game.spawn("Drk_Mothership", kCpu, {15000, 0, 0});
    spawnMany(4, "Drk_Collector", kCpu, {15000, 0, 1800});
    fund(kCpu, 3000);

    // Types pile up over the whole run, so one counts even if its squadrons are lost later. The
    // mothership and the collectors already give two of the six.
    std::set<std::uint32_t> types;
    EXPECT_TRUE(game.runUntil(
        [&] {
            for (const Squadron* squadron : game.player(kCpu).getOwnedSquadrons())
                types.insert(squadron->getTypeKey());
            return types.size() >= 6 && !game.player(kCpu).getResearchManager().getDoneResearch().empty();
        },
        900s));
}

TEST_F(CpuPlay, ARefineryWaitsWhereItIsUntilACollectorHasLatchedOn) {
    startPassive(field(0, 20000));
    const Squadron& refinery = game.spawn("Drk_Refinery", kCpu);
    spawnMany(2, "Drk_Collector", kCpu, {1000, 0, 0});
    game.run(9s);

    // Both collectors count at the field 20000 away and the refinery is not idle, yet it has no
    // move order and stands within 10 of the origin.
    EXPECT_EQ(ask("CollectorsAtBlob(0)"), 2);
    EXPECT_EQ(ask("GetNumberOfIdleRefineries()"), 0);
    EXPECT_FALSE(refinery.isDoing(CommandType::Move));
    EXPECT_LT(refinery.getPosition().length(), 10.0f);
    EXPECT_TRUE(game.runUntil([&] { return refinery.getPosition().z > 15000; }, 400s));
}
