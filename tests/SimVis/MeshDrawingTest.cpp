/*
 * Checks how the view chooses between mesh, dot and nothing by distance, and what it remembers of
 * each object. viewOf gives an object's record, and sobViews finds the same record by SobID. The
 * records last from frame to frame, go when their object is deleted and come back with a saved
 * game.
 */
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/InterpolSobData.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

TEST(MeshDrawing, AnObjectFadesIntoADotWithDistance) {
    TestGame game;
    game.start();
    Squadron& squadron = game.spawn("Kor_Collector", 0, {});
    game.step();
    Ship& ship = *squadron.getFirstShip();
    const ShipStatic& type = ship.getShipStatic();
    const Camera camera;  // at the origin, looking along -Z
    float fade = 0.0f;
    // Keeps the ship's position and the distance in its record in step, and sets both before the
    // projection and the mode are worked out.
    const auto seenFrom = [&](float distance) {
        ship.teleport({0, 0, -distance}, {});
        viewOf(ship).distanceToCamera = distance;
        updateScreenProjection(ship, camera);
        return getRenderMode(ship, camera, &fade);
    };

    EXPECT_EQ(seenFrom(2000), RenderMode::Mesh);
    EXPECT_NEAR(viewOf(ship).currentNlips, 2000 * type.nlips, 0.001f);
    EXPECT_EQ(seenFrom(0.9f * type.meshRenderLimit), RenderMode::Mesh);
    // `fade` holds the result of the latest seenFrom call, so this must come before the next one.
    EXPECT_NEAR(fade, 0.5f, 0.001f);
    EXPECT_EQ(seenFrom(1.1f * type.meshRenderLimit), RenderMode::Dot);
    EXPECT_EQ(seenFrom(1.1f * type.dotRenderLimit), RenderMode::OutOfRange);
    // Hiding wins over distance: 2000 gave a mesh above.
    ship.setHidden(true);
    EXPECT_EQ(seenFrom(2000), RenderMode::NotDrawn);
}

TEST(SobViews, EachObjectHasItsOwnRecordUntilItIsDeleted) {
    TestGame game;
    game.start();
    Ship& first = *game.spawn("Kor_Collector", 0, {}).getFirstShip();
    Ship& second = *game.spawn("Kor_Collector", 0, {500, 0, 0}).getFirstShip();
    viewOf(first).currentNlips = 0.25f;
    EXPECT_EQ(viewOf(second).currentNlips, 0.0f);
    EXPECT_EQ(sobViews().find(first.getSobID()), &viewOf(first));

    // Copied while the ship exists, as the reference must not be used once it is deleted.
    const SobID id = first.getSobID();
    first.dieNow();
    // Deletion may take some steps; the limit of 100 makes a record that stays fail the test, not
    // hang it.
    for (int step = 0; step < 100 && sobViews().find(id); ++step)
        game.step();
    EXPECT_EQ(sobViews().find(id), nullptr) << "forgotten as the object is deleted";
    EXPECT_EQ(viewOf(second).currentNlips, 0.0f);
}

TEST(SobViews, ASavedGameBringsBackWhatTheViewKeptOfEachObject) {
    TestGame game;
    game.start();
    game.spawn("Kor_Collector", 0, {300, 0, 0}).setName("kept");
    game.step();
    Ship& ship = *game.squadron("kept").getFirstShip();
    // Set after the last step, so that the save holds these very values.
    viewOf(ship).distanceToCamera = 1234.0f;
    viewOf(ship).currentNlips = 0.5f;
    const vector3 drawnAt = getInterpolData(ship).getPosition();

    game.saveAndLoad();
    const Ship& loaded = *game.squadron("kept").getFirstShip();
    EXPECT_EQ(viewOf(loaded).distanceToCamera, 1234.0f);
    EXPECT_EQ(viewOf(loaded).currentNlips, 0.5f);
    EXPECT_EQ(getInterpolData(loaded).getPosition(), drawnAt);
}
