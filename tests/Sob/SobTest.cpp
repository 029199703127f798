/*
 * Checks game objects in a running test game: ids and handles, damage, the collision and avoidance
 * indexes, volumes and collision responses. The fixture starts a game and helps to build ships and
 * search for objects. Tests then either step the game, which removes dead objects and moves
 * bodies, or call one routine such as shipShipCollision() directly, so that exact results can be
 * expected. After saveAndLoad() they look objects up again by id or in the universe's lists and
 * leave older references alone.
 */
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sob/Collision/SobCollision.h"
#include "Sob/Collision/Span.h"
#include "Sob/Physics/RigidBody.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

class Sobs : public testing::Test {
protected:
    void SetUp() override { game.start(); }

    // The teleport repeats the spawn position to put the ship itself there, unturned, which the
    // tests with results along the world axes rely on. The game owns the ship.
    Ship& ship(std::string_view type, int player = 0, const vector3& position = {}, const vector3& velocity = {}) {
        Ship& made = *game.spawn(type, player, position, 1).getFirstShip();
        made.teleport(position, {});
        made.setVelocity(velocity);
        return made;
    }

    bool canBeHitAt(const vector3& place) {
        std::vector<Sob*> found;
        return game.universe().findSobsInSphere({place, 1.0f}, found);
    }

    TestGame game;
};

}  // namespace

TEST_F(Sobs, AKilledObjectIsAZombieForOneStepAndItsHandlesEmpty) {
    Point* point = SobFactory::add(std::make_unique<Point>("here", vector3(1, 2, 3)));
    const SobID handle = point->getSobID();
    Selection tracking;
    tracking.add(point);
    // Serials count from 1 in a new game and sit above the type bits, so the first volume's id is
    // 1 << kTypeBits plus its type.
    EXPECT_EQ(handle.getId(), 1u << SobID::kTypeBits | toIndex(SobType::Volume));
    EXPECT_TRUE(point->isNewborn());

    // Death alone removes nothing: get() still returns the object while getLiving() answers null.
    // The next step takes it from handles and selections together.
    point->dieNow();
    game.universe().queueSobRemoval(*point);
    EXPECT_EQ(handle.get(), point);
    EXPECT_EQ(handle.getLiving(), nullptr);

    game.step();
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(SobID(handle.getId()).isEmpty());
    EXPECT_TRUE(tracking.empty());
    EXPECT_EQ(game.universe().getZombieList().size(), 1u);
    game.step();
    EXPECT_TRUE(game.universe().getZombieList().empty());
}

TEST_F(Sobs, ALoadKeepsPendingRemovalsAndNeverReusesAnId) {
    const auto addPoint = [] { return SobFactory::add(std::make_unique<Point>("p", vector3())); };
    Point* doomed = addPoint();
    const std::uint32_t doomedId = doomed->getSobID().getId();
    addPoint()->dieNow();
    game.step(2);
    // Dead but still present when saved, so the load has to bring back its pending removal. The
    // next Point must then get serial 3; a count worked out from the objects in the save, where
    // only serial 1 is left, would give 2 again.
    doomed->dieNow();

    game.saveAndLoad();
    ASSERT_NE(SobID(doomedId).get(), nullptr);
    game.step();
    EXPECT_EQ(SobID(doomedId).get(), nullptr);
    EXPECT_EQ(SobID(doomedId).getId(), 0u) << "a loaded object that left takes its id off the list";
    EXPECT_EQ(addPoint()->getSobID().getSerial(), 3u);
}

TEST_F(Sobs, EveryIdFindsItsObjectUntilItLeavesInWhateverOrderObjectsLeave) {
    // The two lists run in parallel: entry i has the object and the id it got, null once it has
    // left. The first 1200 entries have serial i + 1.
    std::vector<Point*> points;
    std::vector<std::uint32_t> ids;
    const auto addPoints = [&](int count) {
        for (int i = 0; i < count; ++i) {
            points.push_back(SobFactory::add(std::make_unique<Point>("p", vector3())));
            ids.push_back(points.back()->getSobID().getId());
        }
    };
    // Takes first, first + every and so on, below end, and skips entries already null. Objects
    // stay findable until the next step, so game.step() must come before expectFound().
    const auto leave = [&](std::size_t first, std::size_t end, std::size_t every = 1) {
        for (std::size_t i = first; i < end; i += every) {
            if (points[i]) {
                points[i]->dieNow();
                game.universe().queueSobRemoval(*points[i]);
                points[i] = nullptr;
            }
        }
    };
    // A new handle made from the id of an object that left must read 0. ASSERT_EQ ends this lambda
    // at the first mismatch, not the test.
    const auto expectFound = [&](const char* when) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const SobID found(ids[i]);
            ASSERT_EQ(found.get(), points[i]) << when << ", object " << i;
            ASSERT_EQ(found.getId(), points[i] ? ids[i] : 0u) << when << ", object " << i;
        }
    };

    addPoints(1200);
    const SobID kept = points[700]->getSobID();
    leave(0, 600);
    // Indexes 600, 603 and so on up to 1098 leave. 700 is 100 past the start, no multiple of 3, so
    // the object of kept stays.
    leave(600, 1100, 3);
    game.step();
    expectFound("after the first and every third later one left");
    EXPECT_EQ(kept.get(), points[700]);

    // reset() lists the id again although its object is gone, so new handles made from it read the
    // id and not 0. expectFound() wants 0 for a null entry, hence ids[10] is cleared.
    SobID restored;
    restored.reset(ids[10]);
    EXPECT_EQ(restored.get(), nullptr);
    EXPECT_EQ(SobID(ids[10]).getId(), ids[10]) << "a restored handle keeps its id listed";
    ids[10] = 0;
    expectFound("after a handle of a long gone object was restored");

    const SobID doomed = points[700]->getSobID();
    leave(0, points.size());
    addPoints(300);
    game.step();
    expectFound("after all the first left and more came");
    EXPECT_EQ(doomed.get(), nullptr);
    EXPECT_EQ(doomed.getId(), kept.getId());
    EXPECT_EQ(points.back()->getSobID().getSerial(), 1500u);

    // Past the last serial a kind's serials start again from 0, and the newest object under an id is the one found. A
    // save may hold no higher serial than the one below the top, whose next object takes the top.
    const std::uint32_t kind = ids.front() & ((1u << SobID::kTypeBits) - 1);
    constexpr std::uint32_t kTopSerial = ~std::uint32_t{0} >> SobID::kTypeBits;
    SobID last;
    last.reset(kind | (kTopSerial - 1) << SobID::kTypeBits);
    addPoints(1);
    EXPECT_EQ(points.back()->getSobID().getSerial(), kTopSerial);
    const std::size_t firstAgain = points.size();
    // Index 1500 took the top serial, so these are indexes 1501 to 2702 with serials 0 to 1201.
    // The last one shares its id with index 1200, whose object is still there. The restored handle
    // has serial 11, so the later object under its id is at 1501 + 11 = 1512.
    addPoints(1202);
    EXPECT_EQ(points[firstAgain]->getSobID().getSerial(), 0u);
    EXPECT_EQ(ids.back(), ids[1200]);
    EXPECT_EQ(SobID(ids[1200]).get(), points.back());
    const std::size_t restoredIdAgain = firstAgain + restored.getSerial();
    // The older of the two objects with serial 1201 leaves, which must not unlist the newer one.
    leave(1200, 1201);
    leave(restoredIdAgain, restoredIdAgain + 1);  // the later object under the restored handle's id
    game.step();
    // Entries 0 to 1200 are null, but serials 1 to 1201 now belong to later objects, which the old
    // ids would find.
    std::fill(ids.begin(), ids.begin() + 1201, 0u);  // now the ids of the later objects
    expectFound("after serials started again and the older object of an id left");

    const Ship& other = ship("Kor_Fighter");
    const std::uint32_t otherId = other.getSobID().getId();
    // Each kind counts its own serials, so a volume and a ship can share one and their ids differ
    // in the type bits alone. Removing the volume must leave the ship listed.
    const std::size_t sameSerial = firstAgain + other.getSobID().getSerial();
    ASSERT_LT(sameSerial, ids.size());
    ASSERT_EQ(ids[sameSerial] >> SobID::kTypeBits, otherId >> SobID::kTypeBits);
    leave(sameSerial, sameSerial + 1);
    game.step();
    EXPECT_EQ(SobID(otherId).get(), &other) << "an object of another kind under the same serial stays";
    expectFound("after an object of another kind under the same serial left");
}

// The saved id of a ship with the top serial would give the next ship built the id 0, and those after it ids already
// given; the one below the top still leaves the top for a new ship.
TEST_F(Sobs, ASavedIdThatLeavesItsKindNoNewSerialIsRefused) {
    constexpr std::uint32_t kTopSerial = ~std::uint32_t{0} >> SobID::kTypeBits;
    const auto shipId = [](std::uint32_t serial) { return serial << SobID::kTypeBits | toIndex(SobType::Ship); };
    SobID restored;
    // The refused id must not stay listed. Accepting the one below it moves the count on, so the
    // next ship gets exactly kTopSerial.
    EXPECT_THROW(restored.reset(shipId(kTopSerial)), SaveError);
    EXPECT_TRUE(SobID(shipId(kTopSerial)).isEmpty());
    restored.reset(shipId(kTopSerial - 1));
    EXPECT_EQ(ship("Kor_Fighter").getSobID().getId(), shipId(kTopSerial));
}

TEST_F(Sobs, OnlyAnInstantKillPassesInvulnerability) {
    Ship& target = ship("Kor_Fighter");
    const float full = target.getMaxHealth();
    target.applyDamage(10.0f);
    EXPECT_EQ(target.getHealth(), full - 10.0f);
    EXPECT_EQ(target.addHealth(1000.0f), full);

    target.setInvulnerable(true);
    // This is close to the largest float and still does nothing; kInstantKillDamage is a case of
    // its own.
    target.applyDamage(3.4e38f);
    EXPECT_EQ(target.getHealth(), full);
    target.applyDamage(Sob::kInstantKillDamage);
    EXPECT_TRUE(target.isDead());
}

TEST_F(Sobs, AShipCannotBeHitWhileAsleepOrInHyperspaceEvenAfterALoad) {
    const vector3 place{3000, 0, 0};
    Ship& jumper = ship("Kor_AssaultFrigate", 0, place);
    const std::uint32_t id = jumper.getSobID().getId();
    EXPECT_TRUE(canBeHitAt(place));
    jumper.setInHyperspace(true);
    jumper.getSquadron()->putToSleep();
    // Waking must not make the ship hittable while it is still in hyperspace.
    jumper.getSquadron()->wakeUp();
    EXPECT_FALSE(canBeHitAt(place));
    game.saveAndLoad();
    EXPECT_FALSE(canBeHitAt(place));
    SobID(id).get()->setInHyperspace(false);
    EXPECT_TRUE(canBeHitAt(place));
}

TEST_F(Sobs, AnObjectThatWasPlacedLeavesNoTrailInTheCollisionIndex) {
    game.start(R"(addAsteroid("Asteroid_2", {0, 0, 20000}, 100, 0, 0, 0, 0))");
    game.step(2);
    std::vector<Sob*> found;
    // This sphere of radius 10 lies halfway between the origin and the asteroid, so an entry swept
    // from the origin to its place would cross it.
    game.universe().getCollisionSpace().querySphere({0, 0, 10000, 10}, Collision::Proxy::Everything, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(canBeHitAt({0, 0, 20000}));
}

TEST_F(Sobs, AFastShipsAvoidanceCapsuleLiesAlongItsPath) {
    Ship& flyer = ship("Kor_Fighter", 0, {}, {300, 0, 0});
    flyer.updateAvoidanceCapsule();
    // The segment is twice the velocity, 2 * 300 = 600. At rest it shrinks to less than two
    // bounding radii.
    EXPECT_THAT(flyer.getAvoidanceCapsule().segment.delta, IsNear(vector3(600, 0, 0), 0.1f));
    flyer.setVelocity({});
    flyer.updateAvoidanceCapsule();
    EXPECT_LT(flyer.getAvoidanceCapsule().segment.delta.length(), 2.0f * flyer.getBoundingRadius());
}

// The avoidance index finds a ship wherever its capsule reaches, along its path too, and not beyond the capsule's box.
TEST_F(Sobs, TheAvoidanceIndexHoldsAShipByItsCapsule) {
    Ship& flyer = ship("Kor_Fighter", 0, {}, {300, 0, 0});
    flyer.updateAvoidanceCapsule();
    const capsule& shape = flyer.getAvoidanceCapsule();
    const auto finds = [&](const vector3& place) {
        std::vector<Sob*> found;
        game.universe().getAvoidanceSpace().querySphere({place, 1.0f}, Collision::Proxy::Everything, found);
        return std::find(found.begin(), found.end(), &flyer) != found.end();
    };
    const vector3 across{0, 0, shape.radius};
    EXPECT_TRUE(finds(shape.segment.start));
    EXPECT_TRUE(finds(shape.segment.end() + across * 0.9f));
    EXPECT_FALSE(finds(shape.segment.end() + across * 1.1f + vector3(2, 0, 0)));
    // The search sphere has radius 1, so radius + 2 leaves a gap of 1 to the box.
    EXPECT_FALSE(finds(shape.segment.end() + vector3(shape.radius + 2, 0, 0)));
}

// The capsule is made in the ship's own frame: a turned, displaced and spinning copy of a ship gets the same capsule,
// turned and displaced likewise.
TEST_F(Sobs, ASpinningShipsAvoidanceCapsuleTurnsAndMovesWithIt) {
    const vector3 velocity{0, 0, 40}, spin{0, 3, 0};
    const vector3 place{2000, -500, 700};
    const matrix3 turn = matrix3::fromEuler(0.3f, 1.1f, -0.4f);
    for (const float speed : {0.0f, 1.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        Ship& still = ship("Kor_AssaultFrigate", 0, {}, velocity * speed);
        still.setAngularVelocity(spin);
        still.updateAvoidanceCapsule();
        // Velocity and spin are world vectors, so they are turned along to mean the same motion in
        // the ship's frame. ship() leaves it unturned, hence the second teleport.
        Ship& turned = ship("Kor_AssaultFrigate", 0, place, turn * (velocity * speed));
        turned.teleport(place, turn);
        turned.setAngularVelocity(turn * spin);
        turned.updateAvoidanceCapsule();

        const capsule& model = still.getAvoidanceCapsule();
        const capsule& seen = turned.getAvoidanceCapsule();
        EXPECT_THAT(seen.segment.start, IsNear(place + turn * model.segment.start, 0.05f));
        EXPECT_THAT(seen.segment.delta, IsNear(turn * model.segment.delta, 0.05f));
        EXPECT_NEAR(seen.radius, model.radius, 0.01f);
    }
    // The spin sweeps the ends of a ship at rest sideways, so its capsule is wider than without it.
    Ship& spinning = ship("Kor_AssaultFrigate");
    spinning.setAngularVelocity(spin);
    spinning.updateAvoidanceCapsule();
    const float sweptRadius = spinning.getAvoidanceCapsule().radius;
    spinning.setAngularVelocity({});
    spinning.updateAvoidanceCapsule();
    EXPECT_GT(sweptRadius, spinning.getAvoidanceCapsule().radius + 1.0f);
}

// A refresh after the physics reads the orientation once for all the shapes; they come out bit for bit as when each
// is made on its own, also when the body has turned since the orientation was last read.
TEST_F(Sobs, ARefreshMakesTheShapesAsEachAloneWould) {
    struct Case {
        const char* name;
        vector3 place;
        vector3 euler;
        vector3 velocity;
        vector3 spin;
    };
    const Case cases[] = {
        {"unmoved", {}, {}, {}, {}},
        {"moved", {1200, -300, 50}, {}, {0, 0, 5}, {}},
        {"turned", {}, {0.3f, 1.1f, -0.4f}, {}, {}},
        {"fast, turned and spinning", {-800, 40, 9000}, {-2.0f, 0.2f, 0.7f}, {250, -30, 10}, {0, 3, 0.5f}},
    };
    // Compares memory, not values: 0.0f and -0.0f are equal by == but differ here, as does a
    // change in the last bit.
    const auto sameBits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const char* type : {"Kor_Fighter", "Kor_AssaultFrigate"}) {
        for (const Case& pose : cases) {
            SCOPED_TRACE(std::string(type) + ", " + pose.name);
            Ship& refreshed = ship(type, 0, {}, pose.velocity);
            Ship& plain = ship(type, 0, {}, pose.velocity);
            const quaternion rotation = quaternion::fromMatrix3(matrix3::fromEuler(pose.euler));
            for (Ship* each : {&refreshed, &plain}) {
                each->setAngularVelocity(pose.spin);
                // Moved as the physics moves it: the object's shapes and its orientation are not yet brought in line.
                each->getRigidBody()->setPosition(pose.place);
                each->getRigidBody()->setRotation(rotation);
            }
            refreshed.onTransformChanged();
            plain.updateWorldGeometry();
            plain.updateSpatialEntries();

            EXPECT_TRUE(sameBits(refreshed.getOrientation(), plain.getOrientation()));
            EXPECT_TRUE(sameBits(refreshed.getGeometricCentre(), plain.getGeometricCentre()));
            EXPECT_TRUE(sameBits(refreshed.getWorldBox(), plain.getWorldBox()));
            EXPECT_TRUE(sameBits(refreshed.getWorldOBB(), plain.getWorldOBB()));
            EXPECT_TRUE(sameBits(refreshed.getAvoidanceCapsule(), plain.getAvoidanceCapsule()));
            // Two shapes left at the old pose would agree as well, so this checks the box against
            // the pose itself.
            EXPECT_THAT(refreshed.getWorldOBB().centre,
                        IsNear(pose.place + refreshed.getOrientation() * refreshed.getModelOBB().centre, 0.01f));
        }
    }
}

TEST_F(Sobs, InterceptsLeadOnlyFastTargetsAndByAtMostAThousand) {
    const Ship& hunter = ship("Kor_Fighter");
    Ship& prey = ship("Kor_Fighter", 1, {0, 0, 50000}, {5, 0, 0});
    // At speed 5 the answer is the prey's own position. At 200 it lies 1000 along the velocity,
    // five times the velocity vector.
    EXPECT_EQ(hunter.getInterceptPoint(prey), prey.getPosition());
    prey.setVelocity({200, 0, 0});
    EXPECT_THAT(hunter.getInterceptPoint(prey), IsNear(vector3(1000, 0, 50000), 0.1f));
}

TEST_F(Sobs, VolumesKnowWhatIsInsideAndSurviveALoad) {
    SobFactory::add(std::make_unique<Point>("point", vector3(5, 0, 0)));
    SobFactory::add(std::make_unique<Sphere>("sphere", vector3(), 10.0f));
    SobFactory::add(std::make_unique<AxisAlignBox>("box", 20, 8, -1, 1, -1, 1));
    game.saveAndLoad();
    const Selection& volumes = game.universe().getAwakeTypeList(SobType::Volume);
    const Volume &point = *volumes[0]->asVolume(), &sphere = *volumes[1]->asVolume(), &box = *volumes[2]->asVolume();

    EXPECT_EQ(box.getVolumeName(), "box");
    // A point allows a small deviation: 0.0005 is inside, 0.002 is not. The sphere includes its
    // surface, but the box excludes its lower x face at 8.
    EXPECT_TRUE(point.Inside({5.0005f, -0.0005f, 0}));
    EXPECT_FALSE(point.Inside({5, -0.002f, 0}));
    EXPECT_TRUE(sphere.Inside({10, 0, 0}));
    EXPECT_FALSE(box.Inside({8, 0, 0}));
    EXPECT_TRUE(box.Inside({9, 0, 0}));
    EXPECT_TRUE(sphere.intersects(point) && box.intersects(sphere));
    EXPECT_FALSE(box.intersects(point));

    // The segment enters at x = 8 and leaves at 20, so points[1] is the exit. One that starts
    // inside, as in the sphere below, reports its start as the first point.
    const SurfaceCrossings through = box.intersectSegment({0, 0, 0}, {30, 0, 0});
    ASSERT_EQ(through.count, 2);
    EXPECT_THAT(through.points[1], IsNear(vector3(20, 0, 0)));
    EXPECT_EQ(sphere.intersectSegment({1, 0, 0}, {30, 0, 0}).points[0], vector3(1, 0, 0));
}

TEST_F(Sobs, OverlappingShipsDriftApartAndOnlyEnemiesAreHurt) {
    Ship& own = ship("Kor_AssaultFrigate", 0, {0, 0, 0});
    Ship& friendly = ship("Kor_AssaultFrigate", 0, {-10, 0, 0});
    game.step(2);
    EXPECT_EQ(own.getHealth(), own.getMaxHealth());
    EXPECT_GT(own.getPosition().x - friendly.getPosition().x, 11.0f);

    Ship& a = ship("Kor_AssaultFrigate", 0, {9000, 0, 0}, {10, 0, 0});
    Ship& b = ship("Kor_AssaultFrigate", 1, {9010, 0, 0}, {-10, 0, 0});
    b.setHealth(100.0f);
    a.setHealth(200.0f);
    // a loses 1 and b loses 2, a hundredth of the other's health of 100 and 200. Both losses have
    // to be taken from the health before the contact: with a already at 199, b would lose 1.99. A
    // closing speed of 20 becomes a parting speed of 4.
    shipShipCollision(a, b);
    EXPECT_FLOAT_EQ(a.getHealth(), 199.0f);
    EXPECT_FLOAT_EQ(b.getHealth(), 98.0f);
    EXPECT_THAT(a.getVelocity(), IsNear(vector3(-2, 0, 0)));
    EXPECT_THAT(b.getVelocity(), IsNear(vector3(2, 0, 0)));

    b.latchTo(a.getSobID());
    shipShipCollision(a, b);
    EXPECT_FLOAT_EQ(a.getHealth(), 199.0f);
}

// Compared by bits: the world box is what every search and the collision entries start from.
TEST_F(Sobs, AMovingShipsWorldBoxHoldsTheCornersOfItsWorldOBB) {
    Ship& turning = ship("Kor_Destroyer", 0, {-0.0f, 250, -4000}, {30, -10, 5});
    Ship& still = ship("Kor_Fighter", 1, {0, 0, 0});
    turning.setAngularVelocity({0.3f, 0.7f, -0.2f});
    const auto sameBits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (int step = 0; step < 12; ++step) {
        game.step();
        for (const Ship* moved : {&turning, &still}) {
            const OBB& world = moved->getWorldOBB();
            EXPECT_TRUE(sameBits(moved->getWorldBox(), AABB::fromOBBCorners(world))) << "step " << step;
            EXPECT_TRUE(sameBits(world.axes, moved->getOrientation())) << "step " << step;
        }
    }
    // Without a turn the comparison of axes would hold for the default orientation alone and show
    // little.
    EXPECT_FALSE(sameBits(turning.getOrientation(), matrix3{}));
}

TEST_F(Sobs, ASmallShipBouncesOffALargerOneOnlyWhenClosingIn) {
    Ship& big = ship("Kor_Destroyer");
    const OBB& hull = big.getWorldOBB();
    // On the hull's upper face the way out is +y, so a y velocity of 10 is already leaving and
    // causes no response.
    Ship& small = ship("Kor_Fighter", 0, hull.centre + vector3(0, hull.halfExtents.y, 0), {30, 10, 0});
    shipShipCollision(small, big);
    EXPECT_EQ(small.getDisabledSteeringTime(), 0.0f);

    // 100 inward comes back as 50 outward, and the 30 along the face is kept.
    small.setVelocity({30, -100, 0});
    shipShipCollision(small, big);
    EXPECT_THAT(small.getVelocity(), IsNear(vector3(30, 50, 0)));
    EXPECT_EQ(small.getDisabledSteeringTime(), 0.3f);
    EXPECT_TRUE(big.getVelocity().isZero());

    small.setPosition({0, 50, 0});
    small.setVelocity({30, -100, 0});
    // Here the inward part is taken away with no bounce: -100 becomes 0.
    unmoveableResponse(small, big);
    EXPECT_THAT(small.getVelocity(), IsNear(vector3(30, 0, 0)));
}

TEST_F(Sobs, SmallShipsMeetingHeadOnTurnApartAtTheirOwnSpeeds) {
    Ship& a = ship("Kor_Fighter", 0, {0, 0, 0}, {0, 0, 100});
    // b is 1 to the +x side, so a turns toward -x and b toward +x; the velocities change
    // direction, not length.
    Ship& b = ship("Kor_Fighter", 0, {1, 0, 10}, {0, 0, -50});
    shipShipCollision(a, b);
    EXPECT_NEAR(a.getVelocity().length(), 100.0f, 0.01f);
    EXPECT_NEAR(b.getVelocity().length(), 50.0f, 0.01f);
    EXPECT_LT(a.getVelocity().x, -10.0f);
    EXPECT_GT(b.getVelocity().x, 10.0f);
}

TEST_F(Sobs, AMissileTouchesAHullThatItCrossesWithinOneStep) {
    const Ship& target = ship("Kor_Fighter", 1, {0, 0, 5000});
    const OBB& hull = target.getWorldOBB();
    Sob& missile = *SobFactory::createMissile("Missile_Light", hull.centre + vector3(0, 0, 100), {}, 0);
    // The target is at z = 5000 and the missile 100 beyond, so a path from the origin would run
    // through the hull.
    EXPECT_FALSE(findContact(target, missile, 0.1f)) << "it has not flown here from the origin";

    missile.setVelocity({0, 0, -2000});
    // The body moves 2000 * 0.1 = 200, from 100 in front of the hull's centre to 100 behind it.
    // Contact is found on the path between, on the +z face where the missile went in.
    missile.asSobRigidBody()->getRigidBody()->update(0.1f);
    const auto contact = findContact(target, missile, 0.1f);
    ASSERT_TRUE(contact);
    EXPECT_THAT(contact->point, IsNear(hull.centre + vector3(0, 0, hull.halfExtents.z), 0.5f));
    EXPECT_THAT(contact->normal, IsNear(vector3(0, 0, 1)));
}
