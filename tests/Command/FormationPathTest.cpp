#include "Command/FormationCommands/FormationPathCommand.h"

#include "Ship/Hold/ShipHoldStatic.h"
#include "Sob/Animation/MADState.h"
#include "Support/Game/FlightTest.h"

namespace {

/// Formations on a carrier's paths, without the queues and doors that a squadron's command sees to.
class FormationPaths : public FlightTest {
protected:
    void SetUp() override {
        game.start();
        carrier = game.spawn("Kor_Carrier", 0).getFirstShip();
    }

    /// A lone ship at the start of the named path.
    Formation& enter(std::string_view pathName, std::string_view type) {
        const auto& paths = carrier->getShipStatic().shipHoldStatic->dockPaths;
        const auto found = std::ranges::find(paths, pathName, &DockPathStatic::name);
        index = static_cast<int>(found - paths.begin());
        path = paths.at(index).get();
        Formation& formation = *game.spawn(type, 0, {0, 5000, 0}, 1).getFirstFormation();
        game.step();
        formation.setPositionAndOrientation(carrier->localToWorld(path->points[0].position),
                                            path->points[0].orientation);
        formation.placeShipsInSlots();
        return formation;
    }

    [[nodiscard]] bool finish(const Formation& formation) {
        return game.runUntil([&] { return !formation.getCommand(); }, 200s);
    }

    float distanceFromEnd(const Formation& formation) const {
        return distance(formation.getPosition(), carrier->localToWorld(path->points.back().position));
    }

    Ship* carrier = nullptr;
    const DockPathStatic* path = nullptr;
    int index = 0;
};

TEST_F(FormationPaths, DockingEndsAsleepInside) {
    Formation& formation = enter("Dock", "Kor_Fighter");
    formation.setDockCommand(carrier->getSobID(), index);
    EXPECT_EQ(formation.getCollisionExemptSob(), carrier);
    ASSERT_TRUE(finish(formation));
    EXPECT_TRUE(formation.getFirstShip()->isSleeping());
    EXPECT_LE(distanceFromEnd(formation), path->points.back().tolerance);
}

TEST_F(FormationPaths, ALatchPathEndsOnTheHull) {
    Formation& formation = enter("PadIn1", "Kor_Collector");
    formation.setDockCommand(carrier->getSobID(), index);
    ASSERT_TRUE(finish(formation));
    EXPECT_EQ(formation.getFirstShip()->getLatchedObject(), carrier);
    EXPECT_EQ(formation.getFirstShip()->getLatchPathID(), index);
    EXPECT_FALSE(formation.getFirstShip()->isSleeping());
}

TEST_F(FormationPaths, AShipRidesTheDoorIn) {
    carrier->getMadState()->setState(MadStateID::DockPathOpen);
    ASSERT_TRUE(game.runUntil([&] { return carrier->getMadState()->isStateSet(MadStateID::DockPathOpen); }, 30s));
    Formation& formation = enter("DoorDock", "Kor_AssaultFrigate");
    formation.setDockCommand(carrier->getSobID(), index);
    ASSERT_TRUE(game.runUntil([&] { return formation.getFirstShip()->isLatched(); }, 200s));
    ASSERT_TRUE(finish(formation));
    EXPECT_TRUE(carrier->getMadState()->isStateSet(MadStateID::DockPathClosed));
    EXPECT_TRUE(formation.getFirstShip()->isSleeping());
    EXPECT_FALSE(formation.getFirstShip()->isLatched());
}

TEST_F(FormationPaths, ALaunchWaitsForTheDoorAndFliesClear) {
    Formation& formation = enter("DoorLaunch", "Kor_AssaultFrigate");
    formation.setLaunchCommand(carrier->getSobID(), index);
    game.run(5s);
    EXPECT_TRUE(formation.getFirstShip()->isLatched());
    carrier->getMadState()->setState(MadStateID::DockPathOpen);
    ASSERT_TRUE(finish(formation));
    EXPECT_LE(distanceFromEnd(formation), path->points.back().tolerance);
    game.run(30s);
    EXPECT_GT(distanceFromEnd(formation), 500);
}

TEST_F(FormationPaths, ALaunchRunsOnAfterLoadingAndEndsWithoutItsPath) {
    Formation& formation = enter("Launch", "Kor_Fighter");
    formation.setLaunchCommand(carrier->getSobID(), 99);
    game.step();
    EXPECT_EQ(formation.getCommand(), nullptr);
    formation.setLaunchCommand(carrier->getSobID(), index);
    game.step(3);
    expectSameAfterLoading(100);
}

}  // namespace
