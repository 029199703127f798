/*
 * Flies a lone ship's formation along a carrier's dock and launch paths by giving the formation
 * its command directly, then checks where the ship ends up: asleep inside, latched to the hull, or
 * out in space. A test first calls enter, which puts the formation at the start of a named path
 * and keeps that path and its index in the fixture for the command and for distanceFromEnd. Tests
 * on door paths open the door themselves through the carrier's animation state, as nothing else
 * here does it for them.
 */
#include "Command/FormationCommands/FormationPathCommand.h"

#include "Ship/Hold/ShipHoldStatic.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MADState.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Support/Game/FlightTest.h"

namespace {

/// Moves a joint along its own x axis at ten metres a second from when it joins, as a door's animation might.
class Slide final : public MeshAnimator, public MeshAnimJoint {
public:
    // MeshAnimator comes first among the bases, so it is already built when the joint base takes a
    // reference to it. The cast is needed because a plain *this would match the joint base's copy
    // constructor just as well.
    explicit Slide(const JointNode* joint) : MeshAnimJoint(static_cast<const MeshAnimator&>(*this)), m_joint(joint) {}

    void attach(MeshAnimatorList& list) override { list.pushJointAnimator(*this, m_joint); }
    bool update(float dt) override {
        m_time += dt;
        return true;
    }
    // Looks ahead without changing m_time, so the result is the pose that current gives once
    // update has added the same time.
    matrix4 advance(const JointNode& node, const StepProgress& progress) override {
        return at(node, m_time + progress.elapsed());
    }
    matrix4 current(const JointNode& node) const override { return at(node, m_time); }

private:
    // Works from the rest matrix each time, not from the last pose, so rounding does not build up:
    // at 2.5 seconds the joint stands 25 metres from rest.
    static matrix4 at(const JointNode& node, float time) {
        return node.getRestMatrix() * matrix4::fromTranslation({10.0f * time, 0.0f, 0.0f});
    }

    const JointNode* m_joint;
    float m_time = 0.0f;
};

/// Formations on a carrier's paths, without the queues and doors that a squadron's command sees to.
class FormationPaths : public FlightTest {
protected:
    void SetUp() override {
        game.start();
        carrier = game.spawn("Kor_Carrier", 0).getFirstShip();
    }

    /// A lone ship at the start of the named path.
    Formation& enter(std::string_view pathName, std::string_view type) {
        // An unknown name leaves found at the end, so index becomes the number of paths and the
        // at() below has no such element.
        const auto& paths = carrier->getShipStatic().shipHoldStatic->dockPaths;
        const auto found = std::ranges::find(paths, pathName, &DockPathStatic::name);
        index = static_cast<int>(found - paths.begin());
        path = paths.at(index).get();
        Formation& formation = *game.spawn(type, 0, {0, 5000, 0}, 1).getFirstFormation();
        game.step();
        formation.setPositionAndOrientation(carrier->localToWorld(path->points[0].position),
                                            path->points[0].orientation);
        // The formation was moved after its ship had spawned 5000 up; this brings the ship along,
        // so that it starts on the path too.
        formation.placeShipsInSlots();
        return formation;
    }

    // False means that 200 seconds went by with the command still there.
    [[nodiscard]] bool finish(const Formation& formation) {
        return game.runUntil([&] { return !formation.getCommand(); }, 200s);
    }

    float distanceFromEnd(const Formation& formation) const {
        return distance(formation.getPosition(), carrier->localToWorld(path->points.back().position));
    }

    Ship* carrier = nullptr;
    // Set by enter together with index; a second call replaces both, so distanceFromEnd measures
    // to the path entered last.
    const DockPathStatic* path = nullptr;
    int index = 0;
};

TEST_F(FormationPaths, DockingEndsAsleepInside) {
    Formation& formation = enter("Dock", "Kor_Fighter");
    formation.setDockCommand(carrier->getSobID(), index);
    // No step has run since the order, so the exemption must come with the command itself, before
    // the path leads into the carrier.
    EXPECT_EQ(formation.getCollisionExemptSob(), carrier);
    ASSERT_TRUE(finish(formation));
    EXPECT_TRUE(formation.getFirstShip()->isSleeping());
    EXPECT_LE(distanceFromEnd(formation), path->points.back().tolerance);
}

TEST_F(FormationPaths, ALatchPathEndsOnTheHull) {
    Formation& formation = enter("PadIn1", "Kor_Collector");
    formation.setDockCommand(carrier->getSobID(), index);
    ASSERT_TRUE(finish(formation));
    // The latch outlasts the command: on this path the ship stays on the hull, awake.
    EXPECT_EQ(formation.getFirstShip()->getLatchedObject(), carrier);
    EXPECT_EQ(formation.getFirstShip()->getLatchPathID(), index);
    EXPECT_FALSE(formation.getFirstShip()->isSleeping());
}

TEST_F(FormationPaths, AShipRidesTheDoorIn) {
    carrier->getMadState()->setState(MadStateID::DockPathOpen);
    ASSERT_TRUE(game.runUntil([&] { return carrier->getMadState()->isStateSet(MadStateID::DockPathOpen); }, 30s));
    Formation& formation = enter("DoorDock", "Kor_AssaultFrigate");
    formation.setDockCommand(carrier->getSobID(), index);
    // The latch lasts for part of the way only. By the end the ship has let go and sleeps, and the
    // door, which the test itself never closes, is shut.
    ASSERT_TRUE(game.runUntil([&] { return formation.getFirstShip()->isLatched(); }, 200s));
    ASSERT_TRUE(finish(formation));
    EXPECT_TRUE(carrier->getMadState()->isStateSet(MadStateID::DockPathClosed));
    EXPECT_TRUE(formation.getFirstShip()->isSleeping());
    EXPECT_FALSE(formation.getFirstShip()->isLatched());
}

// While the door closes behind it, the ship goes where the carrier's animation takes the joint that carries ships in.
TEST_F(FormationPaths, AShipInsideTheDoorMovesWithTheAnimatedJointThatCarriesShipsIn) {
    carrier->getMadState()->setState(MadStateID::DockPathOpen);
    ASSERT_TRUE(game.runUntil([&] { return carrier->getMadState()->isStateSet(MadStateID::DockPathOpen); }, 30s));
    Formation& formation = enter("DoorDock", "Kor_AssaultFrigate");
    ASSERT_NE(path->animationRoot, nullptr);
    formation.setDockCommand(carrier->getSobID(), index);
    ASSERT_TRUE(game.runUntil([&] { return formation.getFirstShip()->isLatched(); }, 200s));

    const MeshAnimatorList& joints = carrier->getMeshAnimation();
    const auto root = [&] { return joints.getJointMatrix(path->animationRoot)->translation(); };
    carrier->addSteppedMeshAnimator(std::make_unique<Slide>(path->animationRoot));
    const vector3 rootBefore = root();
    const vector3 formationBefore = formation.getPosition();
    vector3 rootLast = rootBefore, formationLast = formationBefore;
    ASSERT_TRUE(game.runUntil(
        [&] {
            // Both places are read at the same moment while the command still runs, so the last
            // pair kept is from the ride and not from after it.
            if (!formation.getCommand())
                return true;
            rootLast = root();
            formationLast = formation.getPosition();
            return false;
        },
        60s));
    // The ship still settles inwards on its own; across the way in it goes as far as the joint.
    const vector3 moved = carrier->getOrientation() * (rootLast - rootBefore);
    // Guards the next check, which would pass on next to nothing if the joint had hardly moved.
    ASSERT_GT(moved.length(), 5.0f);
    // The dot product keeps just the part of the ship's way that lies along the joint's. If the
    // joint goes 8 metres sideways and the ship 8 sideways and 3 inwards, this gives 8.
    EXPECT_NEAR((formationLast - formationBefore).dot(moved.normalized()), moved.length(), 0.05f);
}

TEST_F(FormationPaths, ALaunchWaitsForTheDoorAndFliesClear) {
    Formation& formation = enter("DoorLaunch", "Kor_AssaultFrigate");
    formation.setLaunchCommand(carrier->getSobID(), index);
    game.run(5s);
    // With the door still shut after five seconds, the launch has not let go of the ship.
    EXPECT_TRUE(formation.getFirstShip()->isLatched());
    carrier->getMadState()->setState(MadStateID::DockPathOpen);
    ASSERT_TRUE(finish(formation));
    EXPECT_LE(distanceFromEnd(formation), path->points.back().tolerance);
    game.run(30s);
    EXPECT_GT(distanceFromEnd(formation), 500);
}

TEST_F(FormationPaths, ALaunchRunsOnAfterLoadingAndEndsWithoutItsPath) {
    Formation& formation = enter("Launch", "Kor_Fighter");
    // A path index that the carrier does not have must end the command within a step, and leave
    // the formation fit to take the proper order below.
    formation.setLaunchCommand(carrier->getSobID(), 99);
    game.step();
    EXPECT_EQ(formation.getCommand(), nullptr);
    formation.setLaunchCommand(carrier->getSobID(), index);
    game.step(3);
    expectSameAfterLoading(100);
}

}  // namespace
