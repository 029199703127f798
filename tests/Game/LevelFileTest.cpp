/*
 * Checks what a level script's calls put into the world, by starting a TestGame on an inline level
 * and reading back the universe and its squadrons. The first test reads after a save and a load,
 * so what was placed must survive both. It then announces two reports before a start that has to
 * throw and leave no Universe.
 */
#include "Debug/Debug.h"
#include "Rules/Players/Player.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Ship.h"
#include "Sim/PathList.h"
#include "Sim/Universe.h"
#include "Sob/Resource/Resource.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gmock/gmock.h>

TEST(LevelFile, PlacesVolumesBoundsAndCameraPoints) {
    TestGame game;
    game.start(R"(
        setWorldBoundsOuter({1, 1, 1}, {9000, 8000, 7000})
        setWorldBoundsInner({0, 100, 0}, {5000, 4000, 3000})
        addAxisAlignBox("Box", {0, 0, 0}, 10)
        addPoint("Far", {0, 0, 900}, {0, 0, 0})
        addPath("Patrol", "Far", "nowhere", "Box")
        addCamera("Opening", {1, 2, 3}, {4, 5, 6}))");
    game.saveAndLoad();
    // "nowhere" names nothing and is left out of the path, while Box contributes its lowest
    // corner. From (0, 0, 100), Far is 800 away and that corner about 105, so index 1 is nearest.
    const PathList::Path& patrol = *game.universe().getAIPaths().findByName("Patrol");
    EXPECT_THAT(patrol.points, testing::ElementsAre(IsNear(vector3{0, 0, 900}), IsNear(vector3{-5, -5, -5})));
    EXPECT_EQ(patrol.nearestPointIndex({0, 0, 100}), 1u);
    EXPECT_THAT(game.universe().getWorldBoundsInner(), IsNear(vector3{5000, 4000, 3000}));
    EXPECT_THAT(game.universe().getWorldBoundsOuter(), IsNear(vector3{9000, 8000, 7000}));
    EXPECT_THAT(game.universe().findFocusPoint("Opening")->eye, IsNear(vector3{4, 5, 6}));
    EXPECT_TRUE(Vorn::findVolumeByName("Box")->Inside({-4.9f, 4.9f, 4.9f}));
    EXPECT_FALSE(Vorn::findVolumeByName("Box")->Inside({0, 0, 5.1f}));

    game.expectReport("setWorldBoundsInner: Invalid inner value, check .level file");
    game.expectReport("could not be started");
    // Dividing by zero gives infinity in Lua, not an error, so the bounds check is what refuses
    // it.
    EXPECT_THROW(game.start("setWorldBoundsInner({0, 0, 0}, {1, 1 / 0, 1})"), Match::Error);
    EXPECT_FALSE(Universe::exists());
}

TEST(LevelFile, PlacesSquadrons) {
    TestGame game;
    game.setup.commandLine = {"-Spawn_Squad_B", "guest", "-Spawn_Pos_B", "1,2,300"};
    game.start(R"(
        setWorldBoundsOuter({0, 0, 0}, {9000, 2000, 9000})
        addSquadron("FROM_CMD_A", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)
        addSquadron("FROM_CMD_B", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)
        addSquadron("high", "Kor_Fighter", {0, 3000, 0}, 1, {0, 90, 0}, 1, 0)
        addSquadron("later", "Kor_Fighter", {2000, 0, 0}, 1, {0, 0, 0}, 2, 1))");
    // FROM_CMD_A has no option on the command line and makes nothing; FROM_CMD_B becomes guest, at
    // the option's position. With high and later that makes three.
    EXPECT_EQ(game.universe().getSquadrons().size(), 3u);
    EXPECT_THAT(game.squadron("guest").getPosition(), IsNear(vector3{1, 2, 300}));
    EXPECT_TRUE(game.squadron("guest").getFirstShip()->isSelectable());
    // It stands at a height of 3000, above the outer bound of 2000.
    EXPECT_FALSE(game.squadron("high").getFirstShip()->isSelectable()) << "it is outside the world";
    EXPECT_NEAR(std::abs(game.squadron("high").getFirstShip()->getHeading().x), 1.0f, 1e-4f);
    game.step(2);
    EXPECT_TRUE(game.squadron("later").isDoing(CommandType::DeSpawn));
    EXPECT_EQ(game.squadron("later").getShipCount(), 2u);
}
