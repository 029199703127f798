#include "MainUI/PiePlate.h"
#include "MainUI/MainUI.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A camera at a place, looking along -Z.
class FixedCamera : public Camera {
public:
    explicit FixedCamera(const vector3& eye) {
        m_view = matrix4::fromTranslation(-eye);
        update();
    }
};

class PiePlateFixture : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        disc = MainUI::instance()->piePlate();
        ASSERT_NE(disc, nullptr);
        frigate = &game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
        game.run(1s);
        disc->resetHeight();
        disc->setState(PiePlate::kShown);
        disc->show(true);
        disc->setShips(frigate->getShips());
        disc->setOrderType(1);
        disc->updateCentre();
    }

    TestGame game;
    PiePlate* disc = nullptr;
    Squadron* frigate = nullptr;
};

TEST_F(PiePlateFixture, ThePointerPicksAPointInTheShipsPlaneAndAHorizonRayDropsItsFarPointOntoIt) {
    const vector3 centre = disc->getCentre();
    FixedCamera camera(centre + vector3(0, 1000, 3000));
    disc->update(0.5f, 0.3f, camera, 0.0f);
    EXPECT_NEAR(disc->getDestination().y, centre.y, 0.01f);
    EXPECT_LT(disc->getDestination().z, centre.z + 3000) << "ahead of the camera";
    EXPECT_FALSE(disc->isDestinationInvalid());

    // Straight ahead never reaches the plane below the eye: the far point at 8 times the range, in the plane.
    disc->update(0.5f, 0.5f, camera, 0.0f);
    EXPECT_NEAR(disc->getDestination().y, centre.y, 0.01f);
    EXPECT_NEAR(centre.z + 3000 - disc->getDestination().z, 8 * disc->getMaxMoveDistance(), 1.0f);
    EXPECT_TRUE(disc->isDestinationInvalid()) << "far outside the world";

    // A camera in the plane looking along it: a finite point.
    FixedCamera level(centre + vector3(0, 0, 3000));
    disc->update(0.5f, 0.5f, level, 0.0f);
    EXPECT_TRUE(std::isfinite(disc->getDestination().x) && std::isfinite(disc->getDestination().z));
}

TEST_F(PiePlateFixture, ADraggedHeightLiftsTheDestinationAndTheHeldPlanarPointStays) {
    const vector3 centre = disc->getCentre();
    FixedCamera camera(centre + vector3(0, 1000, 3000));
    disc->update(0.4f, 0.3f, camera, 0.0f);
    const vector3 planar = disc->getPlanarDestination();
    disc->setHeightMode(true);
    disc->setHoldPlanarPoint(true);
    disc->update(0.9f, 0.9f, camera, 0.1f);
    EXPECT_GT(disc->getMoveHeight(), 100.0f);
    EXPECT_NEAR(disc->getDestination().x, planar.x, 0.01f) << "the pointer no longer moves it";
    EXPECT_NEAR(disc->getDestination().z, planar.z, 0.01f);
    EXPECT_NEAR(disc->getPlanarDestination().y, centre.y, 0.01f);

    // A script's lock keeps it on a vertical line while the height still changes.
    disc->lockXZ(true, {123, 0, 456});
    disc->update(0.9f, 0.9f, camera, -0.05f);
    EXPECT_FLOAT_EQ(disc->getDestination().x, 123);
    EXPECT_FLOAT_EQ(disc->getDestination().z, 456);

    disc->reset();
    EXPECT_FALSE(disc->isActive());
    EXPECT_FALSE(disc->isHeightMode());
    EXPECT_EQ(disc->getHeight(), 0.0f);
}

TEST_F(PiePlateFixture, TheBoxNeverGoesBelowThePlaneAndItsAngleStaysInItsRange) {
    const vector3 centre = disc->getCentre();
    FixedCamera camera(centre + vector3(0, 1000, 3000));
    disc->setShape(PiePlate::kBox);
    disc->update(0.5f, 0.3f, camera, 0.0f);
    disc->setHeightMode(true);
    disc->update(0.5f, 0.3f, camera, -1.0f);
    EXPECT_EQ(disc->getHeight(), 0.0f);
    disc->setHeightMode(false);
    disc->setAngleMode(true);
    disc->update(0.5f, 0.3f, camera, -5.0f);
    EXPECT_EQ(disc->getBoxAngle(), -90.0f);
    disc->update(0.5f, 0.3f, camera, 5.0f);
    EXPECT_EQ(disc->getBoxAngle(), 0.0f);
    // At angle 0 the corner is the destination itself.
    const vector3 corner = disc->getBoxCorner();
    EXPECT_NEAR((corner - disc->getDestination()).length(), 0.0f, 0.01f);
}

TEST_F(PiePlateFixture, FeetAreMadeOffThePlaneOnlyAndObjectsAboveEachOtherShareOne) {
    const vector3 centre = disc->getCentre();
    FixedCamera camera(centre + vector3(0, 1000, 3000));
    disc->update(0.5f, 0.3f, camera, 0.0f);
    const matrix4& view = camera.getView();
    const matrix4& projection = camera.getProjection();
    disc->offerFoot(centre + vector3(500, 50, 0), 40, view, projection);
    EXPECT_TRUE(disc->getFeet().empty()) << "too close to the plane";
    disc->offerFoot(centre + vector3(500, 400, 0), 40, view, projection);
    disc->offerFoot(centre + vector3(500, 430, 0), 40, view, projection);
    ASSERT_EQ(disc->getFeet().size(), 1u);
    EXPECT_NEAR(disc->getFeet()[0].position.y, centre.y + 415, 0.01f) << "the midpoint";
    disc->offerFoot(centre + vector3(-2000, 400, 0), 40, view, projection);
    EXPECT_EQ(disc->getFeet().size(), 2u);

    // The foot under the planar destination is highlighted, and a snap takes its height.
    const PiePlateFoot foot = disc->getFeet()[1];
    disc->lockXZ(true, foot.position);
    disc->update(0.5f, 0.3f, camera, 0.0f);
    ASSERT_TRUE(disc->chooseHighlightedFoot());
    disc->snapToHighlightedFoot();
    EXPECT_NEAR(disc->getDestination().y, foot.position.y, 0.01f);
    disc->clearFeet();
}

TEST_F(PiePlateFixture, GrowingAndShrinkingTakeTheirTimesAndEndDrawingWhenHidden) {
    EXPECT_TRUE(disc->advanceScale(0.1f));
    EXPECT_NEAR(disc->getScale(), 0.5f, 1e-4f);
    EXPECT_TRUE(disc->advanceScale(0.2f));
    EXPECT_EQ(disc->getScale(), 1.0f);
    disc->reset();
    disc->show(false);
    EXPECT_TRUE(disc->advanceScale(0.1f));
    EXPECT_NEAR(disc->getScale(), 0.5f, 1e-4f);
    EXPECT_FALSE(disc->advanceScale(0.2f)) << "the shrink has ended";
    EXPECT_FALSE(disc->advanceScale(0.1f));
}

TEST(PiePlateLabels, DistancesPrintInMetresHundredsOrKilometres) {
    const struct {
        float distance;
        bool absolute;
        const char* text;
    } cases[] = {{99.4f, false, "99m"},  {99.6f, false, "100m"},  {150, false, "100m"},
                 {12345, false, "12km"}, {12345, true, "12345m"}, {0, false, "0m"}};
    for (const auto& c : cases)
        EXPECT_EQ(distanceLabel(c.distance, c.absolute), c.text) << c.distance;
}

TEST(PiePlateHelpers, PointsTowardTheCentreStayAtTheirHeightAndAZeroOffsetStaysPut) {
    const vector3 q = pointTowardHorizontal({0, 0, 0}, {100, 50, 0}, 10);
    EXPECT_NEAR(q.x, 90, 1e-4f);
    EXPECT_EQ(q.y, 50);
    const vector3 same = pointTowardHorizontal({5, 0, 5}, {5, 300, 5}, 10);
    EXPECT_EQ(same.x, 5);
    EXPECT_EQ(same.z, 5);
}

}  // namespace
