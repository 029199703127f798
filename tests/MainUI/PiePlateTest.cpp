/*
 * Puts the move disc through a running game, and tests its foot index, distance labels and point
 * helper without one. The fixture starts a match, spawns a frigate and gives its ships to the
 * disc, so a test begins with the disc shown and centred. Tests then pass update() a pointer
 * position, a camera and a drag, and read back the destination, height, box or feet. What a drag
 * changes depends on the mode switched on before the update. The foot index is compared bit for
 * bit with a plain walk over the whole list, which is kept here as the reference.
 */
#include "MainUI/PiePlate.h"
#include "MainUI/MainUI.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/UniverseInterp.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/Game/TestView.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

class PiePlateFixture : public testing::Test {
protected:
    // The game has to be running before the disc can be fetched from MainUI, and the ships have to
    // be set before updateCentre(), so that the centre the tests measure from is the frigate's.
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
    // Both pointers are borrowed and filled in by SetUp; the fixture never frees them.
    PiePlate* disc = nullptr;
    Squadron* frigate = nullptr;
};

TEST_F(PiePlateFixture, ThePointerPicksAPointInTheShipsPlaneAndAHorizonRayDropsItsFarPointOntoIt) {
    const vector3 centre = disc->getCentre();
    FixedCamera camera(centre + vector3(0, 1000, 3000));
    // The pointer is given in fractions of the screen, with (0.5, 0.5) straight ahead. A second
    // value of 0.3 tips the ray downward, so from 1000 above the plane it lands ahead of the eye,
    // at a smaller z. The last argument is the drag, 0 here.
    disc->update(0.5f, 0.3f, camera, 0.0f);
    EXPECT_NEAR(disc->getDestination().y, centre.y, 0.01f);
    EXPECT_LT(disc->getDestination().z, centre.z + 3000) << "ahead of the camera";
    EXPECT_FALSE(disc->isDestinationInvalid());

    // Straight ahead never reaches the plane below the eye: the far point at 8 times the range, in the plane.
    disc->update(0.5f, 0.5f, camera, 0.0f);
    EXPECT_NEAR(disc->getDestination().y, centre.y, 0.01f);
    // The camera looks toward smaller z, so the eye's z less the destination's z is the distance
    // covered along the view.
    EXPECT_NEAR(centre.z + 3000 - disc->getDestination().z, 8 * disc->getMaxMoveDistance(), 1.0f);
    EXPECT_TRUE(disc->isDestinationInvalid()) << "far outside the world";

    // A camera in the plane looking along it: a finite point.
    FixedCamera level(centre + vector3(0, 0, 3000));
    // The ray lies in the plane itself, where a plain ray and plane intersection would divide zero
    // by zero. No particular point is expected, just one without infinity or NaN.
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
    // The pointer leaps from (0.4, 0.3) to (0.9, 0.9) in the same update as the drag, so unchanged
    // x and z prove that the hold works. The drag shows in getDestination(), while
    // getPlanarDestination() stays in the plane.
    disc->update(0.9f, 0.9f, camera, 0.1f);
    EXPECT_GT(disc->getMoveHeight(), 100.0f);
    EXPECT_NEAR(disc->getDestination().x, planar.x, 0.01f) << "the pointer no longer moves it";
    EXPECT_NEAR(disc->getDestination().z, planar.z, 0.01f);
    EXPECT_NEAR(disc->getPlanarDestination().y, centre.y, 0.01f);

    // A script's lock keeps it on a vertical line while the height still changes.
    disc->lockXZ(true, {123, 0, 456});
    // The planar point is still held here, and the lock overrides it: x and z become the locked
    // values.
    disc->update(0.9f, 0.9f, camera, -0.05f);
    EXPECT_FLOAT_EQ(disc->getDestination().x, 123);
    EXPECT_FLOAT_EQ(disc->getDestination().z, 456);

    // The disc belongs to MainUI and outlasts a single use, so the mode and the height must not
    // carry over into the next one.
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
    // SetUp left the height at 0, so this downward drag would take the box below the plane. The
    // result is the limit itself, which is why it is compared exactly.
    disc->update(0.5f, 0.3f, camera, -1.0f);
    EXPECT_EQ(disc->getHeight(), 0.0f);
    // Height mode goes off before angle mode comes on, so that the next drags turn the box instead
    // of lifting it.
    disc->setHeightMode(false);
    disc->setAngleMode(true);
    // Drags of -5 and then 5 overshoot both ends of the range, so the angles read back are the
    // limits, -90 and 0.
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
    // These two stand at the same x and z, 30 apart in height, which is well within their radii.
    // They become one foot at (400 + 430) / 2 = 415 above the plane.
    disc->offerFoot(centre + vector3(500, 400, 0), 40, view, projection);
    disc->offerFoot(centre + vector3(500, 430, 0), 40, view, projection);
    ASSERT_EQ(disc->getFeet().size(), 1u);
    EXPECT_NEAR(disc->getFeet()[0].position.y, centre.y + 415, 0.01f) << "the midpoint";
    // At 2500 to the side it overlaps nothing and is added at the end, which is why the code below
    // finds it at index 1.
    disc->offerFoot(centre + vector3(-2000, 400, 0), 40, view, projection);
    EXPECT_EQ(disc->getFeet().size(), 2u);

    // The foot under the planar destination is highlighted, and a snap takes its height.
    const PiePlateFoot foot = disc->getFeet()[1];
    // Locking x and z to the foot puts the planar destination exactly under it without working out
    // a pointer position. The update applies the lock before a foot is chosen.
    disc->lockXZ(true, foot.position);
    disc->update(0.5f, 0.3f, camera, 0.0f);
    // The choice has to succeed before the snap, which takes its height from the highlighted foot.
    ASSERT_TRUE(disc->chooseHighlightedFoot());
    disc->snapToHighlightedFoot();
    EXPECT_NEAR(disc->getDestination().y, foot.position.y, 0.01f);
    disc->clearFeet();
}

TEST_F(PiePlateFixture, SquadronsDrawnInFullGetAFootCentredOnTheirBoundsAndFarOnesNone) {
    // Three fighters off the plane, unevenly spaced, so that the middle of their box is not their mean.
    Squadron& near = game.spawn("Kor_Fighter", 0, {0, 1500, -4000}, 3);
    // The mean of these is about 333 and the middle of their extent is (0 + 900) / 2 = 450, so the
    // check for 450 below tells the two apart.
    const float xs[] = {0.0f, 100.0f, 900.0f};
    for (int i = 0; i < 3; ++i)
        near.getShips()[std::size_t(i)]->teleport({xs[i], 1500, -4000}, {});
    // Far beyond the distance at which a fighter is drawn as a model: a dot.
    Squadron& far = game.spawn("Kor_Fighter", 0, {0, 1500, -40000}, 1);
    game.step(1);
    CameraCommand::instance()->useCameraPoint({{0, 0, -4000}, {0, 3000, 8000}});
    Camera& camera = CameraCommand::instance()->getCamera();
    // The frames have to be drawn before the feet are gathered, because the screen extents checked
    // next come from the viewer.
    for (int frame = 0; frame < 3; ++frame)
        viewFrame(camera);
    ASSERT_NE(Viewer::instance()->getScreenExtents(far), nullptr) << "the far squadron is on screen too";
    disc->updateCentre();

    disc->gatherFeet(camera, camera.getProjection());
    const Viewer::RenderBounds& bounds = Viewer::instance()->updateRenderBounds(near);
    ASSERT_EQ(disc->getFeet().size(), 1u) << "the dot has no foot, nor the frigate on the plane";
    const PiePlateFoot& foot = disc->getFeet()[0];
    EXPECT_NEAR(foot.position.x, bounds.centre.x, 0.01f);
    EXPECT_NEAR(foot.position.x, 450.0f, 1.0f) << "the middle of the box";
    EXPECT_NEAR(foot.position.y, 1500.0f, 5.0f);
    disc->clearFeet();
}

// The return value tells whether there is still something to draw. A step of 0.1 reaches half
// size, and 0.2 more would overshoot, so the scale stops at exactly 1. Hiding runs the same way
// down: 0.1 gives half, and the next step ends the drawing. The reset in between does not drop the
// scale.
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

/// The feet as a walk over the whole list makes them: every foot that the object overlaps takes it in, else it is
/// added at the end.
std::vector<PiePlateFoot> feetByWalkingAll(const std::vector<PiePlateFoot>& offers) {
    std::vector<PiePlateFoot> feet;
    for (const PiePlateFoot& offer : offers) {
        bool absorbed = false;
        // The walk does not stop at the first overlap: an offer between two feet moves and grows
        // both, and they stay separate entries. The feet change in place, so the result depends on
        // the order of the offers.
        for (PiePlateFoot& foot : feet) {
            const float dx = foot.position.x - offer.position.x;
            const float dz = foot.position.z - offer.position.z;
            // Two radii of 40 give a reach of 80: the pair overlaps when less than 80 apart
            // sideways and less than 160 apart in height.
            const float reach = offer.radius + foot.radius;
            if (std::sqrt(dx * dx + dz * dz) >= reach || std::abs(foot.position.y - offer.position.y) >= 2.0f * reach)
                continue;
            // Half the distance has to be taken before the position moves to the midpoint. For
            // heights 400 and 430 with radii of 40 it is 15, so the merged foot sits at 415 and
            // keeps radius 40.
            const float half = (foot.position - offer.position).length() * 0.5f;
            foot.position = (foot.position + offer.position) * 0.5f;
            foot.radius = std::max({foot.radius, half, offer.radius});
            absorbed = true;
        }
        if (!absorbed)
            feet.push_back(offer);
    }
    return feet;
}

// Comparing bit patterns demands exactly equal floats, lets a NaN match the same NaN, which ==
// would not, and tells 0 from -0.
std::vector<std::uint32_t> bitsOf(const std::vector<PiePlateFoot>& feet) {
    std::vector<std::uint32_t> bits;
    for (const PiePlateFoot& foot : feet)
        for (float value : {foot.position.x, foot.position.y, foot.position.z, foot.radius})
            bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

/// Offers on a square of the given side with the given spacing, radii and heights drawn the same on every run.
std::vector<PiePlateFoot> scattered(int count, float spacing, float minRadius, float maxRadius, std::uint32_t seed) {
    // Keeps the upper 24 bits of the generator's state, which a float holds exactly, and divides
    // by 2^24 for a value from 0 up to but not including 1. The seed advances on every call, so
    // reordering the calls below changes the scene.
    const auto next = [&] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1u << 24); };
    const int side = int(std::ceil(std::sqrt(float(count))));
    std::vector<PiePlateFoot> offers;
    for (int i = 0; i < count; ++i) {
        // The shift is up to half a spacing either way, so neighbours can come close enough to
        // merge.
        const float x = float(i % side) * spacing + (next() - 0.5f) * spacing;
        const float z = float(i / side) * spacing + (next() - 0.5f) * spacing;
        const float y = (next() - 0.5f) * 4.0f * spacing;
        // The radius is spread evenly by ratio, not by difference: between 2 and 2000, a draw of
        // 0.5 gives about 63, not 1001.
        offers.push_back({{x, y, z}, minRadius * std::pow(maxRadius / minRadius, next())});
    }
    return offers;
}

TEST(PiePlateFeet, TheIndexMakesTheSameFeetInTheSameOrderAsAWalkOverAllOfThem) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    std::vector<PiePlateFoot> odd = scattered(300, 500, 20, 400, 7);
    // Objects stacked at one place, sizes across every class and beyond, and values no foot should meet.
    for (int i = 0; i < 20; ++i)
        odd.insert(odd.begin() + 10 * i, PiePlateFoot{{1000, float(i) * 150.0f, 1000}, 40});
    // These go into the middle of the list, so ordinary offers come both before and after them.
    for (const PiePlateFoot& strange :
         {PiePlateFoot{{3000, 0, 3000}, 0}, PiePlateFoot{{3000, 10, 3000}, -5}, PiePlateFoot{{0, 0, 0}, 1e-9f},
          PiePlateFoot{{2000, 0, 2000}, 1e15f}, PiePlateFoot{{5e12f, 0, -5e12f}, 30},
          PiePlateFoot{{4000, 0, 4000}, kNaN}, PiePlateFoot{{kInfinity, 0, 0}, 30}, PiePlateFoot{{kNaN, 0, 0}, 30}})
        odd.insert(odd.begin() + 150, strange);
    const struct {
        const char* name;
        std::vector<PiePlateFoot> offers;
    } cases[] = {
        {"a fleet spread apart", scattered(2000, 200, 30, 60, 1)},
        {"a dense fleet whose feet merge and grow", scattered(2000, 60, 30, 120, 2)},
        {"sizes a thousand times apart", scattered(1500, 300, 2, 2000, 3)},
        {"stacks, tiny, huge, far and broken values", odd},
    };
    for (const auto& c : cases) {
        PiePlateFeet feet;
        for (const PiePlateFoot& offer : c.offers)
            feet.offer(offer.position, offer.radius);
        const std::vector<PiePlateFoot> expected = feetByWalkingAll(c.offers);
        EXPECT_EQ(bitsOf(feet.list()), bitsOf(expected)) << c.name;
        // Without a merge, an index that merely appended its offers would pass the comparison too.
        EXPECT_LT(expected.size(), c.offers.size()) << c.name << ": some merge";
        feet.clear();
        EXPECT_TRUE(feet.list().empty());
        feet.offer({1000, 400, 1000}, 40);
        EXPECT_EQ(feet.list().size(), 1u) << c.name << ": nothing is left of the last frame";
    }
}

// Going by 99.6, 100m is reached by rounding to whole metres, as cutting to hundreds would give
// 0m. Above that 150 still prints 100m, and the absolute form keeps whole metres at long range.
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
    // The 10 units are measured sideways, so x goes from 100 to 90. Measured along the slope, x
    // would end near 91 and the height would change.
    const vector3 q = pointTowardHorizontal({0, 0, 0}, {100, 50, 0}, 10);
    EXPECT_NEAR(q.x, 90, 1e-4f);
    EXPECT_EQ(q.y, 50);
    // This point is straight above the centre, so there is no sideways direction to normalise;
    // dividing by that zero length would give NaN, and the equalities would fail.
    const vector3 same = pointTowardHorizontal({5, 0, 5}, {5, 300, 5}, 10);
    EXPECT_EQ(same.x, 5);
    EXPECT_EQ(same.z, 5);
}

}  // namespace
