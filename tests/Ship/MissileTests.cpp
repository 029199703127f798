#include "Ship/Missile.h"
#include "Ship/MissileStatic.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Universe.h"
#include "Support/Game/FiringRange.h"

#include <gtest/gtest.h>

namespace {

TestWeapon launcherOf(const char* missile) {
    return {.mount = "Gimble", .shot = "Missile", .look = missile, .speed = 200, .range = 4000};
}

Missile& firstMissile(FiringRange& game) {
    return *game.universe().getAwakeTypeList(SobType::Missile).front()->asMissile();
}

/// Every missile in flight is of the named type and shows its hits with the shot type of that name.
void expectAllOf(FiringRange& game, const char* type) {
    const auto& missiles = game.universe().getAwakeTypeList(SobType::Missile);
    ASSERT_FALSE(missiles.empty());
    for (const Sob* sob : missiles) {
        EXPECT_EQ(&sob->asMissile()->getMissileStatic(), MissileStatic::find(type));
        EXPECT_EQ(sob->asMissile()->getLook(), WeaponFireStatic::find(type));
        EXPECT_EQ(sob->getSobName(), type);
    }
}

bool isHurt(const Ship& hulk) {
    return hulk.getHealth() < FiringRange::kHulkHealth;
}

}  // namespace

TEST(Missiles, HomeOnTheirTargetOrFindAnother) {
    FiringRange game;
    game.start(launcherOf("Missile_Light"));
    Ship& first = game.hulk(3000, 1, 300);
    Ship& second = game.hulk(2500, 1, -400);
    game.fireAt(first);
    game.run(1s);
    first.kill(KillReason::Retired);
    EXPECT_TRUE(game.runUntil([&] { return isHurt(second); }, 15s));
    game.run(1s);
    EXPECT_EQ(game.count(SobType::Missile), 0u);
    EXPECT_FALSE(isHurt(game.gunship()));
}

TEST(Missiles, AClusterSplitsNearItsTarget) {
    FiringRange game;
    game.start(launcherOf("Missile_Cluster"));
    Ship& hulk = game.hulk(3000);
    game.fireAt(hulk);
    EXPECT_TRUE(game.runUntil([&] { return game.count(SobType::Missile) == 4; }, 15s));
    game.run(10s);
    EXPECT_LE(hulk.getHealth(), FiringRange::kHulkHealth - 4 * 50);
}

// A weapon's missiles take the types it holds; a cluster's pieces are of the type the cluster names, not of their
// weapon's; a loaded missile finds its types again by its name.
TEST(Missiles, AreOfTheTypeTheirWeaponOrTheirClusterNamesAndFindItAgainAfterALoad) {
    FiringRange game;
    game.start(launcherOf("Missile_Cluster"));
    ASSERT_NE(game.weapon().getStatic().findMissile(), nullptr);
    game.fireAt(game.hulk(3000));
    ASSERT_EQ(game.count(SobType::Missile), 1u);
    expectAllOf(game, "Missile_Cluster");
    EXPECT_EQ(&game.universe().getAwakeTypeList(SobType::Missile).front()->asMissile()->getMissileStatic(),
              game.weapon().getStatic().findMissile());
    game.saveAndLoad();
    expectAllOf(game, "Missile_Cluster");

    ASSERT_TRUE(game.runUntil([&] { return game.count(SobType::Missile) == 4; }, 15s));
    expectAllOf(game, "Missile_Light");
    game.saveAndLoad();
    expectAllOf(game, "Missile_Light");
}

// Pieces whose type does not load are not made, but each still draws its angles, as the split would with pieces that
// load, so that the missiles' sequence goes on where it would.
TEST(Missiles, AClusterOfPiecesThatDoNotLoadBurstsIntoNothingAndStillDrawsTheirAngles) {
    FiringRange game;
    game.writeData("missile/cluster_of_nothing/cluster_of_nothing.miss", R"(
        local missile = StartMissileConfig()
        LoadSharedModel(missile, "Missile_Heavy")
        missile.mainEngineMaxSpeed = 300
        missile.lifeTime = 20
        missile.subMunitionName = "Missing_Piece"
        missile.numberSubMunitions = 3
        missile.clusterDistance = 1200
        missile.clusterAngle = 20)");
    game.start(launcherOf("Cluster_Of_Nothing"));
    Ship& hulk = game.hulk(3000);
    game.fireAt(hulk);
    ASSERT_EQ(game.count(SobType::Missile), 1u);
    const SobID cluster = SobID::of(&firstMissile(game));
    const float angle = firstMissile(game).getMissileStatic().clusterAngle;
    RandomStream& stream = gameRandom().m_randyMissile;
    const RandomStream::State launched = stream.getState();

    ASSERT_TRUE(game.runUntil([&] { return stream.getState() != launched; }, 15s));
    EXPECT_EQ(cluster.getLiving(), nullptr);
    RandomStream expected;
    expected.setState(launched);
    for (int draw = 0; draw < 2 * 3; ++draw)
        expected.getFloat(-angle, angle);
    EXPECT_EQ(stream.getState(), expected.getState());
    game.run(2s);
    EXPECT_EQ(game.count(SobType::Missile), 0u);
    EXPECT_FALSE(isHurt(hulk));
}

// The launcher asks for its type at every launch, so that a file written since is fired at once; the broken
// script runs only once, as each run would leave a new definition behind.
TEST(Missiles, ALauncherWhoseTypeDoesNotLoadRunsItsScriptOnce) {
    FiringRange game;
    game.writeData("missile/broken_missile/broken_missile.miss", "StartMissileConfig() NoSuchFunction()");
    game.expectReport("NoSuchFunction");
    TestWeapon launcher = launcherOf("Broken_Missile");
    launcher.fireTime = 0.25f;
    game.start(launcher);
    EXPECT_GT(game.aimAt(game.hulk(3000), 5s), 10);
    EXPECT_EQ(game.count(SobType::Missile), 0u);
    EXPECT_EQ(std::ranges::count_if(
                  game.reports.warnings,
                  [](const std::string& trace) { return trace.find("NoSuchFunction") != std::string::npos; }),
              1);
}

TEST(Missiles, ABoarderHoldsOnForThreeSecondsAndDriftsForThreeMore) {
    FiringRange game;
    TestWeapon boarder = launcherOf("Missile_Heavy");
    boarder.results = R"(AddWeaponResult(nil, "Hit", "LatchWithTarget", "Target", 0, 0))";
    game.start(boarder);
    game.fireAt(game.hulk(1000));
    ASSERT_TRUE(game.runUntil([&] { return firstMissile(game).isLatched(); }, 8s));
    game.run(2.8s);
    game.saveAndLoad();
    EXPECT_TRUE(firstMissile(game).isLatched());
    game.run(2.8s);
    game.saveAndLoad();
    EXPECT_FALSE(firstMissile(game).isLatched());
    game.run(1s);
    EXPECT_EQ(game.count(SobType::Missile), 0u);
}

TEST(Mines, WaitAtTheirPostForASlowEnemy) {
    FiringRange game;
    game.start({.shot = "Mine", .look = "Mine", .activation = "Dropped", .speed = 40});
    const vector3 post(0, 0, 900);
    std::vector<Sob*> mines;
    game.gunship().dropMines(post, mines);
    ASSERT_EQ(mines.size(), 1u);
    game.run(20s);
    EXPECT_LT(distance(mines[0]->getPosition(), post), 50);

    game.spawn("Kor_Scout", 1, {600, 0, 900}, 1);
    game.hulk(900, 0, -600);
    game.run(2s);
    EXPECT_EQ(firstMissile(game).getState(), Missile::State::Waiting);

    Ship& hulk = game.hulk(1700);
    EXPECT_TRUE(game.runUntil([&] { return isHurt(hulk); }, 15s));
}
