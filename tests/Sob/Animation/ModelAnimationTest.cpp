/*
 * Puts a small made-up ship through its clips, state scripts, gun and hit tests, and checks where
 * its joints end up. start() has to come first, because the other helpers look the ship up by the
 * id it stores. Setting a state calls the script's OnSet function for it, which can start or
 * change a clip. Stepping then moves the clip, and its end or pause calls OnEnd or OnPause, which
 * often leave a mark by setting a NIS state. Two views of a joint are kept apart: current() gives
 * it as the last step left it, drawn() as it was last prepared for drawing.
 */
#include "Assets/Formats/AnimationData.h"
#include "Assets/Formats/ModelData.h"
#include "Debug/Debug.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Sim/Selection.h"
#include "Sim/Universe.h"
#include "Sob/Animation/AnimatorGun.h"
#include "Sob/Animation/AnimatorMad.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MADState.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gmock/gmock.h>

using enum MadStateID;
using testing::FloatNear;
using testing::Pointwise;

namespace {

/// A ship with a ram that the three-second clip "Slide" moves along x at a metre a second, and a turret with a barrel.
class ModelAnimation : public testing::Test {
protected:
    // Writes the probe's files before the game starts and the ship is spawned from them. A state
    // script that does not parse makes this call throw.
    void start(const std::string& stateScript = "") {
        const auto write = [this](const char* extension, const auto& contents) {
            game.writeData(std::string("ship/probe/probe.") + extension, std::string(contents.begin(), contents.end()));
        };
        write("vkm", Assets::writeModel(makeModel()));
        // The clip runs from 10 to 13 with its loop from 11 to 12, and x is the key time less 10.
        // Measured from the clip's start, it lasts 3 seconds, loops between 1 and 2, and its time
        // equals the ram's x.
        write("mad",
              Assets::writeAnimations(
                  {{"Slide", 10, 13, 11, 12, {{"Ram", "translateX", {{10, 0, 1, 1, 1, 1}, {13, 3, 1, 1, 1, 1}}}}}}));
        write("madstate", stateScript);
        write("ship", std::string(R"(
            dofilepath("data:scripts/shipbasics.lua")
            local ship = StartShipConfig()
            setModel(ship, 150)
            frigateClass(ship)
            setHull(ship, 9000, 900, 400)
            setFlight(ship, 160, 28, 4)
            StartShipWeaponConfig(ship, "CannonTurret", "Gun", "Gun")
            addAbility(ship, "CanAttack", 1, 1, 0, 0, 0.35, 1, "Frigate, Utility", "JustShoot"))"));
        game.start();
        // The id is kept and not a pointer, so that ship() finds the ship again after
        // saveAndLoad().
        m_id = game.spawn("Probe", 0).getFirstShip()->getSobID().getId();
    }

    static Assets::ModelData makeModel() {
        Assets::TriangleGroup plate;
        for (const vector3& corner : {vector3{-9, -5, -9}, vector3{0, -5, 9}, vector3{9, -5, -9}})
            plate.indices.push_back(plate.addVertex({.position = corner}));
        // Offsets add up from parent to child: at rest Tip lies at (0, -20, 5) and the muzzle at
        // (0, 10, 20). The barrel's collision box reaches from y 9 to 11 and z 0 to 20 in the
        // ship's space, well above the plate at y -5.
        return {
            .mesh = {.materials = {{"default"}}, .subMeshes = {{"Hull", "Root", {{plate}}}}},
            .joints = {{"Root"},
                       {"Ram", "Root", {0, -20, 0}},
                       {"Tip", "Ram", {0, 0, 5}},
                       {"Gun_Position", "Root", {0, 10, 0}},
                       {"Gun_Direction", "Gun_Position", {0, 1, 0}},
                       {"Gun_Rest", "Gun_Position", {0, 0, 1}},
                       {"Gun_Latitude", "Gun_Position"},
                       {"Gun_Muzzle", "Gun_Latitude", {0, 0, 20}}},
            .bounds = {{-9, -6, -9}, {9, -4, 9}},
            .collision = {{"Root", {{-9, -6, -9}, {9, -4, 9}}, plate}, {"Gun_Latitude", {{-1, -1, 0}, {1, 1, 20}}}}};
    }

    Ship& ship() { return *SobID(m_id).getShip(); }
    MADState& states() { return *ship().getMadState(); }
    MeshAnimatorList& joints() { return ship().getMeshAnimation(); }
    vector3 current(const char* joint) { return joints().getJointMatrix(ship().findJoint(joint))->translation(); }
    const JointState& drawn(const char* joint) { return *joints().findJointState(ship().findJoint(joint)); }

    /// Drawn halfway through the half second that ramPositions() steps the clips by.
    void drawHalfwayThroughHalfASecond() { joints().updateJointMatrices({.fraction = 0.5f, .step = 0.5f}); }

    /// Where the ram is after each half second.
    std::vector<float> ramPositions(int count) {
        std::vector<float> positions;
        while (count-- > 0) {
            joints().update(0.5f);
            // Tip hangs from Ram without an x offset of its own, so its x is the ram's and also
            // shows that a move reaches child joints.
            positions.push_back(current("Tip").x);
        }
        return positions;
    }

    /// Until the gun has turned to a ship on the starboard beam and fired.
    void shootToStarboard() {
        // The target's height of 10 is that of Gun_Position in the model, which keeps the barrel
        // about level when it points there.
        Ship& target = *game.spawn("Kor_GateShip", 1, {900, 10, 0}).getFirstShip();
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(game.runUntil(
            [&] {
                // The order to fire is given again at each check, as the gun needs many steps to
                // come round. A shot counts once the weapon is also waiting for its next one.
                ship().fireWeapons(WeaponTargetInfo(&target), {});
                return ship().hasFiredRecently() && ship().getWeaponByIndex(0)->getTimeTillNextFire() > 0;
            },
            20s));
    }

    TestGame game;

private:
    std::uint32_t m_id = 0;
};

// Pointwise also compares the lengths, so a path with too few or too many positions fails.
auto IsPath(std::vector<float> positions) {
    return Pointwise(FloatNear(0.001f), positions);
}

constexpr char kLoopOnce[] = R"(
    function PROBE_Open_OnSet(ship) startAnim(ship, "Slide") setLoopCount(ship, "Slide", 1) end
    function PROBE_Open_OnEnd(ship) setState(ship, "NIS00", 1) end)";

}  // namespace

TEST_F(ModelAnimation, AClipLoopsAndThenEnds) {
    start(kLoopOnce);
    states().setState(Open);
    states().setState(Open);  // starts no second one
    // Three steps reach 1.5. The fourth would reach the loop's end at 2 and goes back to 1
    // instead, which uses up the one loop. The second pass runs through 2 to 2.5.
    EXPECT_THAT(ramPositions(7), IsPath({0.5, 1, 1.5, 1, 1.5, 2, 2.5}));
    EXPECT_FALSE(states().isStateSet(NIS00));
    // The eighth step reaches the end at 3: the player is removed, the joint falls back to its
    // rest position and OnEnd has run.
    EXPECT_THAT(ramPositions(1), IsPath({0}));
    EXPECT_TRUE(states().isStateSet(NIS00));
    EXPECT_FALSE(states().findPlayer("Slide"));
}

TEST_F(ModelAnimation, ADamagedStateScriptStopsTheGameNamingIt) {
    // The report gives the path in lower case, as the file was written, while the exception spells
    // it with capitals and backslashes, so both texts are checked.
    game.expectReport("data:ship/probe/probe.madstate:1: `)' expected");
    EXPECT_THAT(
        [&] { start("function PROBE_Open_OnSet(ship"); },
        testing::ThrowsMessage<FatalError>(testing::HasSubstr("Could not load (data:Ship\\PROBE\\PROBE.madState)")));
}

TEST_F(ModelAnimation, AClipGoesOnAfterALoad) {
    start(kLoopOnce);
    states().setState(Open);
    ramPositions(2);
    game.saveAndLoad();
    // The save comes at time 1 with the loop still to be made. The path continues with 1.5 and the
    // jump back to 1, so both the time and the loop count were kept, and OnEnd still runs
    // afterwards.
    EXPECT_THAT(ramPositions(6), IsPath({1.5, 1, 1.5, 2, 2.5, 0}));
    EXPECT_TRUE(states().isStateSet(NIS00));
}

TEST_F(ModelAnimation, TheGamesOwnClipsAndHiddenJointsAreSavedToo) {
    start(R"(function PROBE_Open_OnSet(ship) setJointVisible(ship, "Ram", 0) end)");
    states().setState(Open);
    // The animation file holds no clip of this name, so nothing starts.
    EXPECT_FALSE(ship().startMadAnimation("Deploy"));
    ASSERT_TRUE(ship().startMadAnimation("Slide"));
    game.step(5);
    game.saveAndLoad();
    game.step(5);
    // Five steps before the save and five after it carry the ram one metre, so a step is a tenth
    // of a second.
    EXPECT_NEAR(current("Ram").x, 1, 0.001f);
    // Only Ram was hidden by the script; Tip is hidden because its parent is.
    EXPECT_FALSE(drawn("Tip").visible);
    EXPECT_TRUE(drawn("Root").visible);
}

TEST_F(ModelAnimation, AClipPausesShortOfItsTimeAndIsDrawnBetweenSteps) {
    start(R"(
        function PROBE_Open_OnSet(ship) startAnim(ship, "Slide") setPauseTime(ship, "Slide", 1.5) end
        function PROBE_Open_OnPause(ship) setState(ship, "NIS00", getTime(ship, "Slide")) end
        function PROBE_Closed_OnSet(ship) unpauseAnim(ship, "Slide") end
        function PROBE_Docked_OnSet(ship) setTime(ship, "Slide", 99) stopAnim(ship, "Slide") end
        function PROBE_Docked_OnEnd(ship) setState(ship, "NIS01", 1) end)");
    states().setState(Open);
    // The third step would reach the pause time of 1.5, so it is not taken and the clip stays at
    // 1. OnPause passes that time to setState(), where any value but zero sets the state.
    EXPECT_THAT(ramPositions(4), IsPath({0.5, 1, 1, 1}));
    EXPECT_TRUE(states().isStateSet(NIS00));
    // A paused clip must not run ahead in the drawing; a playing one would be drawn at 1.25 here.
    drawHalfwayThroughHalfASecond();
    EXPECT_NEAR(drawn("Tip").world.translation().x, 1, 0.001f);

    states().setState(Closed);
    // No loop count was set, so the clip passes the loop's end at 2 without going back.
    EXPECT_THAT(ramPositions(2), IsPath({1.5, 2}));
    drawHalfwayThroughHalfASecond();
    // Drawing runs a playing clip on from its last step: 2 plus half of the half second gives
    // 2.25.
    EXPECT_NEAR(drawn("Tip").world.translation().x, 2.25f, 0.001f);

    states().setState(Docked);
    // The OnEnd of Docked runs within setState(), without another step, although it was Open that
    // started the clip.
    EXPECT_TRUE(states().isStateSet(NIS01)) << "stopped at its end, it counts as finished";
    drawHalfwayThroughHalfASecond();
    EXPECT_EQ(drawn("Tip").world.translation(), vector3(0, -20, 5));
}

// A ship's step passes over an animation that holds nothing to step, but not over a clip that starts later.
TEST_F(ModelAnimation, AClipStartedAfterIdleStepsPlaysWithTheGameAndIsDrawnBetweenItsSteps) {
    start();
    // These steps have no clip to move; the one started next must still be moved by the steps that
    // follow.
    game.step(3);
    ASSERT_TRUE(ship().startMadAnimation("Slide"));
    game.step(4);
    const float step = Universe::instance().getTimeStep();
    EXPECT_NEAR(current("Tip").x, 4 * step, 0.001f);
    ship().updateJointMatrices(0.5f);
    EXPECT_NEAR(drawn("Tip").world.translation().x, 4.5f * step, 0.001f);
}

TEST_F(ModelAnimation, AParameterClipFollowsTheTurnAlsoAfterALoad) {
    start(R"(function PROBE_Normal_OnSet(ship) startParamAnim(ship, "Slide", "horizontalrotation") end)");
    // A ship that does not turn holds the clip at its middle, 1.5 of 3 seconds.
    EXPECT_THAT(ramPositions(2), IsPath({1.5, 1.5}));
    game.saveAndLoad();
    ship().setAngularVelocity({0, 100, 0});
    // The clip moves towards the place that the turn asks for and does not jump there: 0.75 in
    // each half second, from 1.5 to 2.25 to 3, where the clip ends and it stays.
    EXPECT_THAT(ramPositions(3), IsPath({2.25, 3, 3}));
}

TEST_F(ModelAnimation, StatesExcludeTheirOppositesAndNormalIsSetOnce) {
    // Normal's OnSet flips NIS00, so a second call would clear it again and the first check below
    // would fail.
    start(R"(
        function PROBE_Normal_OnSet(ship) setState(ship, "NIS00", 1 - getState(ship, "NIS00")) end
        function PROBE_Open_OnSet(ship)
            setState(ship, "Ajar", 0)
            setState(ship + 12345, "Open", 0)
            startAnim(ship, "Nothing")
            trackGunJoint(ship, "Ram", 0, 0)
            trackGunJoint(ship, "Nothing", 0, 0)
        end)");
    EXPECT_TRUE(states().isStateSet(NIS00));
    EXPECT_TRUE(states().isStateSet(CodeGreen) && states().isStateSet(DockPathClosed));
    EXPECT_TRUE(states().setState("CodeRed"));
    EXPECT_FALSE(states().isStateSet(CodeGreen));
    EXPECT_TRUE(states().setState(Open)) << "unknown names and handles do nothing";
    EXPECT_FALSE(states().setState("Ajar"));
}

TEST_F(ModelAnimation, ATurnedTurretIsHitTheSameWhetherOrNotItWasDrawn) {
    start();
    const auto shootDownAt = [this](float x, float z) {
        JointHitRecord record;
        // The ship is taken to stand at y 100. A ray down from y 200 meets the barrel's top at 100
        // + 10 + 1 = 111 and the plate at 100 - 5 = 95.
        joints().rayTestThrough({}, {0, 100, 0}, {{x, 200, z}, {0, -200, 0}}, record);
        return record;
    };
    EXPECT_THAT(shootDownAt(0, 15).nearest.point, IsNear(vector3(0, 111, 15), 0.001f));
    EXPECT_THAT(shootDownAt(0, 2).farthest.point, IsNear(vector3(0, 95, 2), 0.001f));
    // A fraction still at kFloatMax means that the ray hit nothing.
    EXPECT_EQ(shootDownAt(15, 0).nearest.fraction, kFloatMax);

    shootToStarboard();
    const vector3 muzzle = current("Gun_Muzzle");
    EXPECT_GT(muzzle.x, 19);
    // Three quarters along the turned barrel, the ray is clear of the plate, so only the barrel
    // can be hit. This is measured before any drawing, for comparison with the hits after it.
    const JointHit unseen = shootDownAt(0.75f * muzzle.x, 0.75f * muzzle.z).nearest;
    EXPECT_NEAR(unseen.point.y, 111, 1);
    EXPECT_EQ(shootDownAt(0, 15).nearest.fraction, kFloatMax);

    ship().updateJointMatrices(0.9f);
    EXPECT_LT(drawn("Gun_Muzzle").world.translation().x, muzzle.x - 0.01f) << "recoil";
    // Recoil moves the drawn muzzle only. If the hit test read the drawn joints, hits would depend
    // on whether someone was looking.
    EXPECT_EQ(shootDownAt(0.75f * muzzle.x, 0.75f * muzzle.z).nearest.point, unseen.point);
    game.saveAndLoad();
    EXPECT_EQ(shootDownAt(0.75f * muzzle.x, 0.75f * muzzle.z).nearest.point, unseen.point);
}

// Drawn once a step, a turning gun is drawn from its last step's aim to this one's; after steps that nobody drew, from
// this step's aim alone, not from a stale one.
TEST_F(ModelAnimation, ATurningGunIsDrawnFromItsLastAimOnlyAfterTheStepBefore) {
    start();
    Ship& target = *game.spawn("Kor_GateShip", 1, {900, 10, 0}).getFirstShip();
    // Only the direction counts, so a shift along the barrel, as from recoil, is not taken for a
    // turn.
    const auto barrel = [](const vector3& latitude, const vector3& muzzle) { return (muzzle - latitude).normalized(); };
    const auto aim = [&] { return barrel(current("Gun_Latitude"), current("Gun_Muzzle")); };
    const auto drawnAim = [&](float fraction) {
        ship().updateJointMatrices(fraction);
        return barrel(drawn("Gun_Latitude").world.translation(), drawn("Gun_Muzzle").world.translation());
    };
    const auto step = [&] {
        ship().fireWeapons(WeaponTargetInfo(&target), {});
        game.step();
    };
    const vector3 atRest = aim();
    ASSERT_TRUE(game.runUntil(
        [&] {
            ship().fireWeapons(WeaponTargetInfo(&target), {});
            return distance(aim(), atRest) > 0.01f;
        },
        10s));

    const vector3 first = aim();
    // This draw also matters for what follows: it makes the first aim the one that the next step's
    // drawing starts from.
    EXPECT_THAT(drawnAim(1.0f), IsNear(first, 1e-4f));
    step();
    const vector3 second = aim();
    ASSERT_GT(distance(second, first), 0.001f) << "still turning";
    EXPECT_THAT(drawnAim(0.0f), IsNear(first, 1e-4f));
    EXPECT_THAT(drawnAim(1.0f), IsNear(second, 1e-4f)) << "drawn twice in one step";

    step();
    step();
    const vector3 fourth = aim();
    ASSERT_GT(distance(fourth, second), 0.001f);
    // The last aim drawn was the second, two steps ago. Even at fraction 0 the gun is therefore
    // drawn at its present aim.
    EXPECT_THAT(drawnAim(0.0f), IsNear(fourth, 1e-4f));
}

TEST_F(ModelAnimation, ATrackedGunTellsTheScriptWhenItsShipGoes) {
    start(R"(
        function PROBE_Open_OnSet(ship) trackGunJoint(ship, "Gun_Position", 0, 0) end
        function PROBE_Open_OnEnd(ship) trackerEnded() end)");
    // The failing call is the sign that OnEnd ran, since the report carries the function's name.
    game.expectReport("trackerEnded");  // there is no such function
    states().setState(Open);
    game.saveAndLoad();
    shootToStarboard();
    ship().kill(KillReason::Retired);
    game.step(3);
}

TEST(Recoil, KicksAndEasesBack) {
    const std::pair<int, float> samples[] = {{0, 0}, {6, -0.7197f}, {13, -0.9997f}, {123, -0.3019f}, {254, -0.0005f}};
    // The half places each sample in the middle of its entry, away from the borders where rounding
    // could pick a neighbour. Entry 13 is at 13.5 / 255, about 0.053, so the kick is complete
    // early and the rest of the curve eases back.
    for (const auto& [entry, offset] : samples)
        EXPECT_NEAR(recoilCurve((entry + 0.5f) / 255), offset, 0.0002f) << entry;
}

TEST(CarrierDoor, HoldsItsStatesBackUntilItHasStopped) {
    TestGame game;
    game.start();
    MADState& states = *game.spawn("Kor_Carrier", 0).getFirstShip()->getMadState();
    // The request itself returns false because the door has to move first; the state is set later,
    // within three seconds.
    const auto reach = [&](MadStateID state) {
        EXPECT_FALSE(states.setState(state));
        EXPECT_TRUE(game.runUntil([&] { return states.isStateSet(state); }, 3s));
    };
    reach(DockPathOpen);
    // Turns the door round while it is closing, so that the next request for DockPathOpen meets it
    // partway.
    states.setState(DockPathClosed);
    game.run(1.5s);
    reach(DockPathOpen);
    EXPECT_NEAR(states.findPlayer("Door")->getTime(), 2, 0.2f) << "wide open again";
    reach(DockPathClosed);
}
