/*
 * Plays short scripted battles and checks what defense fields, cloaks, nebulae, dust clouds and
 * scenery do to ships, to each other and to saved games. Tests about weapons set up a FiringRange
 * with a weapon and optional ship and level script, place hulks and let game time pass. The
 * lightning and scenery tests use a plain TestGame instead. Effects are read back through ship
 * health, visibility, charge or counts of objects. Time moves on just in calls such as run(),
 * step() and aimAt(), so their order relative to activate(), startFade() and the checks matters.
 */
#include "Ship/Abilities/CloakManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Ship.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Environment/DustCloudGroupManager.h"
#include "Sob/Environment/Nebula.h"
#include "Sob/Environment/NebulaGroupManager.h"
#include "Squadron/Squadron.h"
#include "Support/Game/FiringRange.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kWithField = R"(addAbility(ship, "DefenseFieldAbility", 1, 0, 300, 250, 30, 1, 0.3, 100, ""))";

bool isSeen(const Ship& ship) {
    return ship.getVisibility().isSeenBy(0);
}

DustCloud& dustAt(float x, float z = 0) {
    return *DustCloud::spawn("dust", "DustCloud_1", {x, 0, z}, {}, {1, 1, 1, 1}, 0, 500);
}

}  // namespace

TEST(DefenseFields, StopEnemyFireUnlessItPenetrates) {
    const TestWeapon weapons[] = {
        {.speed = 5000},
        {.shot = "InstantHit", .look = "Ion_Beam", .speed = 0, .lifetime = 1},
        {.shot = "Missile", .look = "Missile_Light"},
    };
    // Copies the entry, so script appended below does not reach the table. The copy does last
    // through both inner rounds, which is why false must come before true: the penetrating script,
    // once added, stays.
    for (TestWeapon weapon : weapons)
        for (const bool penetrates : {false, true}) {
            SCOPED_TRACE(weapon.shot);
            FiringRange game;
            weapon.results += penetrates ? " setPenetration(nil, 100, 1)" : "";
            game.start(weapon, kWithField);
            Ship& hulk = game.hulk(900);
            hulk.getDefenseFieldManager()->activate();
            game.fireAt(hulk);
            game.aimAt(hulk, 4s);
            // Checks both directions at once: unharmed behind the field without penetration,
            // harmed with it.
            EXPECT_EQ(hulk.getHealth() < FiringRange::kHulkHealth, penetrates);
        }
}

TEST(DefenseFields, GoWithTheirShipWhichLeavesSalvage) {
    FiringRange game;
    game.start(
        {.results = R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 5000, 5000) setPenetration(nil, 100, 1))"},
        kWithField);
    Ship& hulk = game.hulk(900);
    hulk.getDefenseFieldManager()->activate();
    game.fireAt(hulk);
    EXPECT_EQ(game.count(SobType::DefenseField), 1u);
    game.run(6s);
    // One ship left means the hulk is gone. Its field must go with it, and one piece of salvage
    // must remain.
    EXPECT_EQ(game.count(SobType::Ship), 1u);
    EXPECT_EQ(game.count(SobType::DefenseField), 0u);
    EXPECT_EQ(game.count(SobType::Salvage), 1u);
}

TEST(Cloaks, KeepAShipFromTurretsThatPickTheirOwnTargets) {
    FiringRange game;
    game.start({.mount = "AnimatedTurret", .fireTime = 0.5f, .picksOwnTargets = true},
               R"(addAbility(ship, "CloakAbility", 1, 1.5, 0, 600, 1, 30, 0.5, 150))");
    Ship& distant = game.hulk(3000);
    Ship& lurker = game.hulk(0, 1, 700);
    lurker.getCloakManager()->activate();
    game.run(1s);
    // The same call on the same distant ship gives zero here and more than zero once the lurker
    // drops its cloak, so the cloak alone accounts for the difference.
    EXPECT_EQ(game.aimAt(distant, 4s), 0);
    EXPECT_FALSE(isSeen(lurker));
    lurker.getCloakManager()->deactivate();
    EXPECT_GT(game.aimAt(distant, 4s), 0);
}

TEST(Nebulae, HideHarmAndHamperShipsUntilTheyHaveFaded) {
    for (const float fadeTime : {0.0f, 4.0f}) {
        FiringRange game;
        game.start({}, {}, R"(addNebula("fog", "Nebula_1", {0, 0, 4000}, {1, 1, 1, 1}, 0, 1000))");
        Ship& inside = game.hulk(4000);
        // Level with the first hulk but 1500 to the side, beyond the nebula's 1000, so it serves
        // as the unaffected ship to compare with.
        Ship& outside = game.hulk(4000, 1, 1500);
        game.run(2.1s);
        EXPECT_FALSE(isSeen(inside));
        EXPECT_TRUE(isSeen(outside));
        EXPECT_NEAR(inside.getHealth(), 980, 0.1f);
        EXPECT_EQ(inside.getPrimarySensorRange(), outside.getPrimarySensorRange() / 2);

        NebulaGroupManager::instance().findGroup("fog")->startFade(fadeTime);
        game.run(6s);
        // Harm goes on while the nebula fades, at 5 per second on average: a fade of 4 seconds
        // leaves about 960, an immediate one 980. The 6 seconds run outlast both.
        EXPECT_NEAR(inside.getHealth(), 980 - 5 * fadeTime, 1);
        EXPECT_TRUE(isSeen(inside));
        EXPECT_EQ(NebulaGroupManager::instance().findGroup("fog"), nullptr);
        EXPECT_EQ(game.count(SobType::Nebula), 0u);
    }
}

TEST(DustClouds, HideShipsAndHurtThemOnceABeamHasChargedThem) {
    FiringRange game;
    game.start({.shot = "InstantHit",
                .look = "Ion_Beam",
                .speed = 0,
                .range = 6000,
                .lifetime = 3,
                .results = R"(AddWeaponResult(nil, "Hit", "DamageHealth", "Target", 1800, 1800))"});
    DustCloud& cloud = dustAt(0, 4000);
    // Stands 250 to the side of the line of fire, within the cloud, so that its later loss of
    // health comes from the charged dust and not from the beam.
    Ship& inside = game.hulk(4000, 1, 250);
    game.run(2s);
    EXPECT_FALSE(isSeen(inside));
    EXPECT_TRUE(cloud.getGroup().containsSquadron(inside.getSquadron()->getID()));
    // Dust without charge hides a ship but does it no harm.
    EXPECT_EQ(inside.getHealth(), FiringRange::kHulkHealth);

    Ship& beyond = game.hulk(5500, 0);
    game.fireAt(beyond);
    game.aimAt(beyond, 3s);
    EXPECT_TRUE(cloud.isCharged());
    EXPECT_LT(inside.getHealth(), FiringRange::kHulkHealth);
    EXPECT_TRUE(game.runUntil([&] { return cloud.getCharge() == 0; }, 30s));
}

TEST(DustClouds, OneThatAppearedDuringTheGameLoadsAsItWasSaved) {
    FiringRange game;
    game.start({});
    // Spawned after the start, so the level does not place it and the loaded state must get it
    // from the save.
    dustAt(0, 4000);
    game.step();
    const std::string saved = game.stateText();
    game.saveAndLoad();
    EXPECT_TRUE(SameState(saved, game.stateText()));
}

TEST(DustClouds, LightningEvensTheChargeOutWithANeighbourThatHasFarLess) {
    TestGame game;
    game.start();
    const float loss = ITweak::i()->dustCloud.dissipationRate;
    DustCloud& nearlyAsFull = dustAt(-300);
    DustCloud& emptier = dustAt(700);
    DustCloud& outOfReach = dustAt(-3000);
    DustCloud& struck = dustAt(0);
    // Each starting charge includes one step's loss, so the values after the step come out round.
    // The struck cloud's 900 and the emptier one's 700 meet at 800, while the nearer cloud at 850
    // keeps its charge.
    nearlyAsFull.setCharge(850 + loss, false);
    emptier.setCharge(700 + loss, false);
    struck.setCharge(900 + loss, true);
    game.step();
    EXPECT_EQ(struck.getCharge(), 800);
    EXPECT_EQ(emptier.getCharge(), 800);
    EXPECT_EQ(nearlyAsFull.getCharge(), 850);
    // It has the least charge of all, yet gets none, being 3000 away.
    EXPECT_EQ(outOfReach.getCharge(), 0);
}

TEST(Scenery, IsPlacedAgainAfterALoadAndItsLightEndsWithTheGame) {
    TestGame game;
    game.writeData("leveldata/multiplayer/deathmatch/scenic.level", TestGame::makeLevel("") + R"(
        function NonDetermChunk()
            addPebble("Pebble_1", {0, 0, 100}, 0, 0, 0)
            addCloud("haze", "Cloud_1", {0, 0, 0}, {1, 1, 1, 1}, 0, 500)
            setNebulaAmbient({1, 0, 0, 1})
        end)");
    game.startLevel("scenic");
    game.saveAndLoad();
    // Exactly one of each: the load must neither lose the scenery nor place it twice.
    EXPECT_EQ(game.universe().getAwakeTypeList(SobType::Pebble).size(), 1u);
    EXPECT_EQ(game.universe().getAwakeTypeList(SobType::Cloud).size(), 1u);
    EXPECT_TRUE(Nebula::ambientOverride);
    // The override is static and so outlives a game; starting the next one has to clear it.
    game.start();
    EXPECT_FALSE(Nebula::ambientOverride);
}
