/*
 * Checks the markers that point the player at objects: the manager stores them by object id and
 * carries them through a save, while the drawing functions work out their size. The fixture starts
 * a game and then counts additions through a listener. The manager comes from the universe, so it
 * is fetched after the start and again after a load. The marker tests at the end call plain
 * functions and need no game.
 */
#include "MainUI/EventPointerDrawing.h"
#include "Sim/EventPointerManager.h"
#include "Sim/SobFactory.h"
#include "Sim/SobID.h"
#include "Sim/Universe.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

int s_sounds = 0;

class EventPointers : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        // The listener captures nothing, so it counts in a variable outside the fixture, which has
        // to be reset for each test.
        EventPointerManager::setAddedListener([] { ++s_sounds; });
        s_sounds = 0;
        manager = Universe::instance().getEventPointerManager();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { EventPointerDrawing::install(); }

    TestGame game;
    EventPointerManager* manager = nullptr;
};

TEST_F(EventPointers, AnObjectHasOnePointerAndASecondKeepsTheFirstsLookWithoutASound) {
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    const SobID ship = SobID::of(frigate.getShips()[0]);
    const std::uint32_t id = manager->add(ship, {1, 0, 0, 1}, 300);
    EXPECT_EQ(id, ship.getId());
    // The green colour and the radius of 50 are both dropped: the same id comes back, but the
    // entry stays red with 300.
    EXPECT_EQ(manager->add(ship, {0, 1, 0, 1}, 50), id);
    EXPECT_EQ(s_sounds, 1);
    ASSERT_EQ(manager->pointers().size(), 1u);
    EXPECT_EQ(manager->pointers().at(id).colour, vector4(1, 0, 0, 1));
    EXPECT_EQ(manager->pointers().at(id).radius, 300.0f);

    const SobID other = SobID::of(game.spawn("Kor_AssaultFrigate", 0, {500, 0, 0}).getShips()[0]);
    EXPECT_EQ(manager->add(other, {0, 0, 1, 1}, -5), other.getId());
    EXPECT_EQ(manager->pointers().at(other.getId()).radius, 0.0f) << "a negative radius is the object's own";
    manager->remove(other.getId());
    // Removing an id that is already gone changes nothing.
    manager->remove(other.getId());
    EXPECT_EQ(manager->pointers().size(), 1u);
}

TEST_F(EventPointers, PointersSurviveASaveAndLoadAndGoWithTheirObjects) {
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    const std::uint32_t id = manager->add(SobID::of(frigate.getShips()[0]), {0.5f, 0.25f, 1, 1}, 120);
    game.saveAndLoad();
    manager = Universe::instance().getEventPointerManager();
    ASSERT_EQ(manager->pointers().size(), 1u);
    const EventPointer& pointer = manager->pointers().at(id);
    EXPECT_EQ(pointer.colour, vector4(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(pointer.radius, 120.0f);
    ASSERT_NE(pointer.sob.get(), nullptr) << "the loaded object is found again";
    manager->removeMissing();
    EXPECT_EQ(manager->pointers().size(), 1u);

    // An empty SobID gives the id 0. The count is read only after removeMissing, so the test holds
    // whether add stores nothing or the entry is cleared afterwards.
    EXPECT_EQ(manager->add(SobID(), {1, 1, 1, 1}, 0), 0u);
    manager->removeMissing();
    EXPECT_EQ(manager->pointers().size(), 1u) << "a pointer at nothing is dropped";
}

TEST_F(EventPointers, ABoxFramesItsOwnRadiusElseASphereVolumesElseTheObjectsSize) {
    const Sob& sphere = *SobFactory::add(std::make_unique<Sphere>("beacon", vector3{0, 0, 4000}, 750.0f));
    const Sob& frigate = *game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0}).getShips()[0];
    using EventPointerDrawing::pointerRadius;
    EXPECT_EQ(pointerRadius({.radius = 0.0f}, sphere), 750.0f);
    // Without this difference the 750 above could just as well come from the bounding radius.
    EXPECT_NE(sphere.getBoundingRadius(), 750.0f) << "a volume's own size is not its sphere's";
    EXPECT_EQ(pointerRadius({.radius = 120.0f}, sphere), 120.0f);
    EXPECT_EQ(pointerRadius({.radius = 0.0f}, frigate), frigate.getBoundingRadius());
    EXPECT_GT(frigate.getBoundingRadius(), 0.0f);
}

TEST(EventPointerMarkers, AreNeverSmallerThanTheSmallestBox) {
    EXPECT_EQ(EventPointerDrawing::markerSize(0.001f), 0.04f);
    EXPECT_EQ(EventPointerDrawing::markerSize(0.2f), 0.2f);
}

TEST(EventPointerMarkers, ShrinkOnTheMapAsTheCameraZoomsOut) {
    EXPECT_EQ(EventPointerDrawing::sensorsShrink(20000, 20000, 100000), 0.0f);
    EXPECT_FLOAT_EQ(EventPointerDrawing::sensorsShrink(100000, 20000, 100000), 0.031f);
    EXPECT_LT(EventPointerDrawing::sensorsShrink(60000, 20000, 100000), 0.031f);
    // With both limits at 3000 the range is 0, which an interpolation must not divide by.
    EXPECT_EQ(EventPointerDrawing::sensorsShrink(5000, 3000, 3000), 0.0f) << "equal limits, no shrink";
}

}  // namespace
