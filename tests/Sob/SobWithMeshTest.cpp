/*
 * Checks objects that have a model, ships and asteroids, in a running test game: how they die,
 * latch, turn and are hit by rays. The fixture starts a game, and its spawn() steps once after
 * making a ship, so tests begin with one the game has already updated. Time then passes through
 * run() and step(), while poses are set straight on the object or its body and read back.
 */
#include "Sob/SobWithMesh.h"

#include "Debug/Debug.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/Universe.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/Resource/Asteroid.h"
#include "Squadron/Squadron.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

class MeshObject : public testing::Test {
protected:
    void SetUp() override { game.start(); }

    Ship& spawn(const char* type, const vector3& position = {}) {
        Squadron& squadron = game.spawn(type, 0, position);
        game.step();
        return *squadron.getFirstShip();
    }

    std::size_t salvageCount() { return game.universe().getAwakeTypeList(SobType::Salvage).size(); }

    TestGame game;
};

}  // namespace

TEST_F(MeshObject, StaysForItsDieTimeAndThenLeavesItsRemains) {
    Ship& ship = spawn("Kor_GateShip");
    const SobID id = ship.getSobID();
    EventLog removals(&GameEvent_ShipRemoved::remover);

    ship.kill(KillReason::Weapon, 1);
    // A second kill is ignored while the ship is dying: it neither hurries the removal nor changes
    // the recorded remover, which stays 1.
    ship.kill(KillReason::Retired);
    game.run(1.5s);
    EXPECT_TRUE(id.get());
    EXPECT_EQ(salvageCount(), 0u);

    // The die time ends somewhere between 1.5 and 2.5 seconds after the kill.
    game.run(1s);
    EXPECT_FALSE(id.get());
    EXPECT_EQ(salvageCount(), 1u);
    EXPECT_THAT(removals.values, testing::ElementsAre(1));
}

TEST_F(MeshObject, RetiresAtOnce) {
    Ship& ship = spawn("Kor_GateShip");
    const SobID id = ship.getSobID();
    ship.kill(KillReason::Retired);
    game.step(2);
    EXPECT_FALSE(id.get());
}

TEST_F(MeshObject, LatchedInPlaceItStaysPutAndIsSavedSo) {
    const matrix3 turned = matrix3::fromEuler(0.3f, 1.0f, -0.5f);
    Asteroid& host = *Asteroid::spawn("Asteroid_2", {100, 0, 0}, {}, turned, {}, 100, false);
    Asteroid& guest = *Asteroid::spawn("Asteroid_1", {100, 400, 200}, {}, turned * turned, {}, 100, false);
    host.latchInPlace(guest, false);
    game.step(3);
    game.saveAndLoad();
    game.step(20);

    // The guest was spawned second, so it is at index 1; the references from before the load are
    // not used.
    const auto& loaded = static_cast<const Asteroid&>(*game.universe().getAwakeTypeList(SobType::Asteroid)[1]);
    EXPECT_TRUE(loaded.isLatched());
    EXPECT_THAT(loaded.getPosition(), IsNear(vector3(100, 400, 200), 0.01f));
    EXPECT_THAT(loaded.getOrientation().forward(), IsNear((turned * turned).forward(), 0.001f));
}

TEST_F(MeshObject, AHostThatHasCarriedNothingForStepsCarriesWhatLatchesOnLater) {
    Ship& host = spawn("Kor_GateShip", {100, 0, 0});
    Asteroid& guest = *Asteroid::spawn("Asteroid_1", {100, 400, 200}, {}, {}, {}, 100, false);
    game.step(3);
    host.latchInPlace(guest, true);
    const vector3 offset = host.getOrientation().toLocal(guest.getPosition() - host.getPosition());
    host.teleport({900, 0, 0}, host.getOrientation());
    game.step(2);
    // The offset is measured in the host's frame. It would also hold if neither had moved, so the
    // second check makes sure the pair is near x = 900.
    EXPECT_THAT(host.getOrientation().toLocal(guest.getPosition() - host.getPosition()), IsNear(offset, 0.01f));
    EXPECT_GT(guest.getPosition().x, 800.0f);
}

// The orientation is kept worked out; each rotation the body takes turns it afresh, one that differs only in the sign
// of a zero too, and reading it twice gives the same.
TEST_F(MeshObject, ItsOrientationFollowsEachRotationOfItsBody) {
    Asteroid& rock = *Asteroid::spawn("Asteroid_1", {100, 0, 0}, {}, {}, {}, 100, false);
    RigidBody& body = *rock.getRigidBody();
    // Each has length 1, as in 0.28 * 0.28 + 0.96 * 0.96 = 1. The second, third and fourth are
    // equal by == and differ in the signs of zeros, so a test for change by value would keep the
    // old matrix.
    const quaternion rotations[] = {{0.5f, 0.5f, -0.5f, 0.5f},  {0.8f, 0.0f, 0.6f, 0.0f},    {0.8f, -0.0f, 0.6f, 0.0f},
                                    {0.8f, -0.0f, 0.6f, -0.0f}, {0.28f, -0.96f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    for (const quaternion& rotation : rotations) {
        body.setRotation(rotation);
        const matrix3 expected = rotation.toMatrix3();
        EXPECT_EQ(std::memcmp(rock.getOrientation().data(), expected.data(), sizeof(matrix3)), 0)
            << rotation.w << " " << rotation.x << " " << rotation.y << " " << rotation.z;
        EXPECT_EQ(std::memcmp(rock.getOrientation().data(), expected.data(), sizeof(matrix3)), 0);
    }
}

TEST_F(MeshObject, JointsFollowItsPose) {
    Ship& ship = spawn("Kor_Collector");
    ship.teleport({0, 500, 0}, orientationFromHeading({1, 0, 0}));
    const vector3 local = ship.getSimJointPositionByName("EngineNozzle1", JointSpace::Model).value();
    EXPECT_THAT(ship.getSimJointPositionByName("EngineNozzle1", JointSpace::World).value(),
                IsNear(ship.localToWorld(local), 0.001f));
    // A name that the model does not have gives an empty optional, not an error.
    EXPECT_FALSE(ship.getSimJointPositionByName("Anchor", JointSpace::World));
}

TEST_F(MeshObject, TheSmallAreHitByTheirBoxAndOthersByTheirHull) {
    const auto hitsCorner = [](const SobWithMesh& object) {
        const OBB& box = object.getModelOBB();
        // At 0.97 of the way to the box's x and y edges the ray passes inside the box, but the
        // gate ship's hull leaves this corner free. The ray runs along z from 900 before the
        // centre to 900 behind it.
        const vector3 corner = box.centre + vector3{box.halfExtents.x, box.halfExtents.y, 0} * 0.97f;
        JointHitRecord record;
        return object.getMeshAnimation().rayTest({}, {}, {corner - vector3{0, 0, 900}, {0, 0, 1800}}, record);
    };
    // Boxy takes over the whole gate ship file and changes the collision family alone, so the
    // differing answers come from the family.
    game.writeData(
        "ship/boxy/boxy.ship",
        "dofilepath('data:ship/kor_gateship/kor_gateship.ship') StartShipConfig().CollisionFamily = 'Small'");
    EXPECT_TRUE(hitsCorner(spawn("Boxy")));
    EXPECT_FALSE(hitsCorner(spawn("Kor_GateShip", {2000, 0, 0})));
}

TEST_F(MeshObject, ATypeWithoutAModelIsRefusedByName) {
    game.writeData("resource/asteroid/air/air.resource", "StartAsteroidConfig()");
    EXPECT_THAT([] { Asteroid::spawn("Air", {}, {}, {}, {}, 100, false); },
                testing::ThrowsMessage<FatalError>(testing::HasSubstr("Air has no model")));
    // The refused spawn must leave nothing behind that would upset the next step.
    game.step();
}
