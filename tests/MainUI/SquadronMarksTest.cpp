// What a squadron's marks show, from the squadron and the interface's mode, with the game's own overlay file.
#include "MainUI/ATI.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/MainUIMarks.h"
#include "MainUI/PiePlate.h"
#include "MainUI/SelTarg.h"
#include "MainUI/TacticalOverlay.h"
#include "MainUI/UISelection.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/ResourceUnits.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/OrderType.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/UniverseInterp.h"
#include "SimVis/View/Viewer.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/Game/TestView.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;

namespace {

// Each test gets its own started game with player 0's squadrons spawned as it needs them. The
// tests ask the code behind the overlay for its flags, texts and lists instead of looking at
// pixels, so a change in how a mark is drawn goes unnoticed here while a change in when it is
// shown does not.
class SquadronMarks : public testing::Test {
protected:
    // The relation is looked up after the start and asserted, since every call of marksOf goes
    // through that pointer.
    void SetUp() override {
        game.start();
        ASSERT_TRUE(MainUI::exists());
        friendly = ATI::relation("friendly");
        ASSERT_NE(friendly, nullptr);
    }

    struct Marks {
        std::uint32_t flags = 0;
        std::u16string gateCost;
        std::u16string groupNumber;
    };
    // The parameters start out empty on every call, so a text that fillSquadron does not write
    // comes back as an empty string and nothing leaks from an earlier call. The texts are returned
    // by value because the array ends with the function.
    Marks marksOf(const Squadron& squadron) const {
        std::array<ATIParameter, ATISlot::Count> parameters{};
        const std::uint32_t flags = friendly->fillSquadron(squadron, parameters, 0);
        return {flags, parameters[ATISlot::GateCost].text, parameters[ATISlot::GroupNumber].text};
    }

    TestGame game;
    // Not owned. The test that loads a saved game looks it up again before it next calls marksOf.
    const ATIRelation* friendly = nullptr;
};

TEST_F(SquadronMarks, AGateShowsItsPassageCostOnlyWhileThePlayerPicksAGateToTravelThrough) {
    const Squadron& gate = game.spawn("Kor_GateShip", 0, {0, 0, 0});
    const Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {2000, 0, 0});
    // Costs are compared in the fixed-point form that toFixedRU gives, while the text shown to the
    // player has whole units.
    EXPECT_EQ(ATI::gateJumpCost(*gate.getFirstShip()), toFixedRU(10)) << "the gate ship's data: 10 a passage";
    EXPECT_EQ(ATI::gateJumpCost(*frigate.getFirstShip()), 0);

    EXPECT_EQ(marksOf(gate).flags & AVF::GateCost, 0u) << "in the normal mode";
    EXPECT_EQ(marksOf(gate).gateCost, u"");

    // The same two squadrons are asked again after only the mode has changed, so the difference in
    // the gate's marks comes from the mode and the frigate's lack of marks from its type.
    ASSERT_TRUE(MainUI::instance()->impl().setCommandMode(CommandMode::HyperspaceViaGate, true, false));
    const Marks picking = marksOf(gate);
    EXPECT_NE(picking.flags & AVF::GateCost, 0u);
    EXPECT_EQ(picking.gateCost, u"Passage: 10 RU") << "the localised format, with the whole units";
    EXPECT_EQ(marksOf(frigate).flags & AVF::GateCost, 0u) << "a ship that forms no gate";
    EXPECT_EQ(marksOf(frigate).gateCost, u"");
}

// A ship in two groups shows the number of the one it was last put in or selected by, and when it leaves that group,
// the lowest it still belongs to.
TEST_F(SquadronMarks, AShipShowsTheNumberOfTheGroupItWasLastGivenOrSelectedBy) {
    const Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    UISelection& selection = MainUI::instance()->selection();
    Sob* ship = frigate.getShips().front();
    EXPECT_EQ(marksOf(frigate).groupNumber, u"") << "in no group";
    // The numbers are given out of order to tell the rules apart. After 5, 2 and 20 the last given
    // is 20. Selecting 5 shows a number that is neither the lowest, the highest nor the last
    // given. Taking 5 away leaves 2 and 20, of which the lowest is 2.
    selection.assignControlGroup(5, frigate.getShips());
    selection.assignControlGroup(2, frigate.getShips());
    selection.assignControlGroup(20, frigate.getShips());
    EXPECT_EQ(marksOf(frigate).groupNumber, u"20");
    selection.selectControlGroup(5);
    EXPECT_EQ(marksOf(frigate).groupNumber, u"5");
    selection.removeFromControlGroup(5, ship);
    EXPECT_EQ(marksOf(frigate).groupNumber, u"2");
    selection.removeFromAllControlGroups(frigate.getShips());
    EXPECT_EQ(marksOf(frigate).groupNumber, u"");
}

// A saved game keeps the group that each ship shows: putting the ships back in their groups at the load does not
// leave each showing the highest of them. Two squadrons, both in groups 3 and 7, the one last selected by 3, the
// other last given 7.
TEST_F(SquadronMarks, ALoadedShipShowsTheGroupItShowedWhenTheGameWasSaved) {
    UISelection& selection = MainUI::instance()->selection();
    const Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0});
    const Squadron& scout = game.spawn("Kor_Scout", 0, {2000, 0, 0});
    for (const Squadron* squadron : {&frigate, &scout})
        selection.assignControlGroup(3, squadron->getShips());
    // The order of these three steps makes the two squadrons differ. The frigate gets 7 and then
    // goes back to 3 as group 3 is selected. The scout is in group 3 too, but gets 7 only after
    // that, so it ends on 7.
    selection.assignControlGroup(7, frigate.getShips());
    selection.selectControlGroup(3);
    selection.assignControlGroup(7, scout.getShips());
    // These are preconditions: if both showed the same number before the save, the checks after
    // the load could not tell a kept number from a recomputed one.
    ASSERT_EQ(marksOf(frigate).groupNumber, u"3");
    ASSERT_EQ(marksOf(scout).groupNumber, u"7");

    game.saveAndLoad();
    // The load replaces the game's objects, so the relation and both squadrons are fetched anew
    // and the references from before the load are not used again.
    friendly = ATI::relation("friendly");
    ASSERT_NE(friendly, nullptr);
    // Finding a squadron by its type is enough here because the test spawned one of each.
    const Squadron& loadedFrigate = game.squadron("Kor_AssaultFrigate");
    const Squadron& loadedScout = game.squadron("Kor_Scout");
    EXPECT_EQ(marksOf(loadedFrigate).groupNumber, u"3");
    EXPECT_EQ(marksOf(loadedScout).groupNumber, u"7");
    for (const Squadron* squadron : {&loadedFrigate, &loadedScout})
        for (const int group : {3, 7})
            EXPECT_TRUE(MainUI::instance()->selection().getControlGroup(group).contains(squadron->getShips().front()))
                << "still in group " << group;
}

// A ship that a carrier's hold builds to fill a squadron joins every group of the squadron's ships, and shows the
// group that they show, not the highest it joined.
TEST_F(SquadronMarks, AShipBuiltToFillASquadronShowsTheGroupItsSquadronShows) {
    Ship& carrier = *game.spawn("Kor_Carrier", 0, {0, 0, 0}).getFirstShip();
    // The squadron starts with two ships, which leaves room for the hold to build more.
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {1500, 0, 0}, 2);
    UISelection& selection = MainUI::instance()->selection();
    selection.assignControlGroup(3, fighters.getShips());
    selection.assignControlGroup(7, fighters.getShips());
    // Selecting 3 makes the shown number differ from 7, the highest group. Without it a new ship
    // that showed the last group it joined would pass as well.
    selection.selectControlGroup(3);
    ASSERT_EQ(marksOf(fighters).groupNumber, u"3");

    ASSERT_NE(carrier.getShipHold(), nullptr);
    carrier.getShipHold()->instantDock(fighters, false);
    // Building takes game time, so the test runs on until a third ship has joined, and fails if
    // that takes longer than the limit.
    ASSERT_TRUE(game.runUntil([&] { return fighters.getShipCount() > 2; }, 60s));
    // The loop covers the old ships along with the new one, so it also shows that the joining did
    // not change what the first two display.
    for (const Sob* sob : fighters.getShips()) {
        EXPECT_TRUE(sob->isInHotkeyGroup(3) && sob->isInHotkeyGroup(7));
        EXPECT_EQ(sob->asShip()->getDisplayedHotkeyGroup(), 3);
    }
    // The equal size shows that the group holds the new ship and that no ship was entered twice.
    EXPECT_EQ(selection.getControlGroup(3).size(), fighters.getShipCount());
}

TEST_F(SquadronMarks, StrikeCraftSquadronsAreMarkedCohesiveAndLoneShipsNot) {
    const struct {
        const char* type;
        bool cohesive;
    } cases[] = {{"Kor_Fighter", true}, {"Kor_Corvette", true}, {"Kor_AssaultFrigate", false}, {"Kor_GateShip", false}};
    float x = 0.0f;
    for (const auto& c : cases) {
        // The position moves on before each spawn, so the squadrons stand at 1500, 3000, 4500 and
        // 6000 and do not overlap.
        const Squadron& squadron = game.spawn(c.type, 0, {x += 1500.0f, 0, 0});
        EXPECT_EQ(squadron.isCohesive(), c.cohesive) << c.type;
        // The flag is compared with the expected value in both directions, so a lone ship that is
        // wrongly marked fails just as a strike craft squadron without the mark does.
        EXPECT_EQ((marksOf(squadron).flags & AVF::CohesiveSquad) != 0, c.cohesive) << c.type;
    }
}

TEST_F(SquadronMarks, RangeSpheresAreTheRadiiOfATypesFieldsAndInhibitors) {
    const struct {
        const char* type;
        // The whole list is compared, so the number of spheres counts as well as their radii, and
        // an empty list means that the type shows none.
        std::vector<float> radii;
    } cases[] = {{"Kor_FieldFrigate", {900.0f}},
                 {"Kor_Destroyer", {4000.0f}},
                 {"Drk_Infiltrator", {}},  // its cloak hides the ship alone
                 {"Kor_AssaultFrigate", {}}};
    float x = 0.0f;
    for (const auto& c : cases) {
        const Ship& ship = *game.spawn(c.type, 0, {x += 3000.0f, 0, 0}).getFirstShip();
        std::vector<float> radii;
        for (const MainUIMarks::RangeSphere& range : MainUIMarks::rangesOf(ship)) {
            radii.push_back(range.radius);
            // No order is being placed yet, so no sphere may be at work, whatever the type.
            EXPECT_FALSE(range.atWork) << c.type;
        }
        EXPECT_EQ(radii, c.radii) << c.type;
    }

    const Ship& destroyer = *game.squadron("Kor_Destroyer").getFirstShip();
    PiePlate* disc = PiePlate::instance();
    ASSERT_NE(disc, nullptr);
    // The disc holds the kind of order being placed. With a hyperspace order on it the destroyer's
    // sphere turns to being at work, and with a move order it turns back, though the ship itself
    // has not changed.
    disc->setOrderType(static_cast<int>(OrderType::Hyperspace));
    disc->setState(0);
    // Taking the front is valid because the table above has already shown that this type has one
    // sphere.
    EXPECT_TRUE(MainUIMarks::rangesOf(destroyer).front().atWork) << "while a jump is placed";
    disc->setOrderType(static_cast<int>(OrderType::Move));
    EXPECT_FALSE(MainUIMarks::rangesOf(destroyer).front().atWork);
    // The disc is reached through a static accessor and not owned by the test, so its order is
    // cleared before the test ends.
    disc->reset();
}

TEST_F(SquadronMarks, EachSelectedShipMarksItsSquadronAndThoseUnderTheMouseShowTheirNames) {
    Squadron& fighters = game.spawn("Kor_Fighter", 0, {0, 0, 0});
    Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0, {3000, 0, 0});
    Squadron& scouts = game.spawn("Kor_Scout", 0, {-3000, 0, 0});
    Squadron& enemy = game.spawn("Kor_AssaultFrigate", 1, {0, 0, 6000});
    game.step();
    // More than one fighter is needed, or one mark for each ship could not be told from one mark
    // for each squadron.
    ASSERT_GT(fighters.getShipCount(), 1);
    UISelection& selection = MainUI::instance()->selection();
    Selection ships;
    for (Squadron* squadron : {&fighters, &frigate, &scouts, &enemy})
        ships.addSelection(squadron->getShips());
    selection.selectList(ships);
    // The pointer over one fighter and over the enemy, which is not among those marked as selected.
    selection.clearMouseOver();
    // Only one fighter is under the pointer, yet the expected flags below treat the whole squadron
    // as being under it, so all its ships' marks carry the name.
    selection.addMouseOver(fighters.getShips().back());
    selection.addMouseOver(enemy.getFirstShip());

    constexpr std::uint32_t kBase = 0x1A0;
    std::vector<std::pair<const Squadron*, std::uint32_t>> expected;
    // The expected list is built from the selection itself, ship by ship. A squadron of several
    // ships therefore appears several times in it, and the order must match too.
    for (const Sob* ship : selection.getSelected()) {
        const Squadron* squadron = ship->asShip()->getSquadron();
        const bool local = squadron != &enemy;
        const bool underMouse = squadron == &fighters || squadron == &enemy;
        // The near flag is worked out from the current overlay settings, not written as a
        // constant, so the test holds for whichever setting is active. An enemy squadron gets
        // none.
        const std::uint32_t near = local ? MainUIMarks::nearFlag(true, TacticalOverlay::getSettings()) : 0;
        expected.emplace_back(squadron, MainUIMarks::selectedSquadronFlags(kBase | near, underMouse));
    }
    std::vector<std::pair<const Squadron*, std::uint32_t>> marks;
    for (const MainUIMarks::SelectionMark& mark :
         MainUIMarks::selectionMarks(selection.getSelected(), selection, kBase)) {
        // The range flags are the mark's own flags less the name and mouse bits, so pointing at a
        // squadron changes its label but not its ranges.
        EXPECT_EQ(mark.rangeFlags, mark.flags & ~(AVF::PlayerName | AVF::MouseOver)) << "ranges never take the names";
        marks.emplace_back(mark.squadron, mark.flags);
    }
    EXPECT_EQ(marks, expected) << "one mark for each selected ship, in the selection's order";
    // The fighters were added first and are under the pointer. This check names the bit outright,
    // since the comparison above takes its expected flags from the same helper functions.
    EXPECT_EQ(marks.front().second & AVF::PlayerName, AVF::PlayerName);
    selection.clearAll();
}

TEST_F(SquadronMarks, ASubsystemIsMarkedVisibleWhileItsShipIsSeenAndUnmarkedWhileItJumps) {
    Squadron& carrier = game.spawn("Kor_Carrier", 0, {0, 0, 0});
    game.player(0).setResourceUnitsRaw(toFixedRU(100000));
    game.step(5);
    ASSERT_FALSE(carrier.getFirstShip()->getSubSystems().empty());
    const SubSystem& subsystem = *carrier.getFirstShip()->getSubSystems().front();
    // An empty optional means that the subsystem gets no marks at all, which differs from flags
    // that are present but zero. The assertion must come before the value is read.
    const std::optional<std::uint32_t> seen = ATIRelation::subsystemFlags(subsystem, AVF::Selected);
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen & (AVF::Selected | AVF::Visible), AVF::Selected | AVF::Visible) << "its own player sees it";

    // The order's acceptance is asserted, since a refused jump would leave the ship in normal
    // space and make the next check meaningless.
    ASSERT_TRUE(carrier.hyperspace({0, 0, 30000}, vector3::unitX(), vector3::unitY(), CommandOrigin::Player));
    game.step();
    EXPECT_FALSE(ATIRelation::subsystemFlags(subsystem, AVF::Selected)) << "no marks on the way through hyperspace";
}

// This test does not use the fixture, because the subsystem's data must be written before the game
// starts and the fixture starts it in its set-up.
TEST(SubsystemMarks, ASubsystemBeyondItsTypesSelectionDistanceShowsNoMarks) {
    TestGame game;
    // The hangar of this data can be picked, and is marked, only nearer than 3 km.
    game.writeData("subsystem/sub_hangar/sub_hangar.subs", R"(
dofilepath("data:scripts/modulebasics.lua")
local module = StartSubSystemConfig()
module.displayedName = "$62002"
anyModule(module, "Hangar", 7000, "Sub_Innate")
innateModule(module)
module.selectionLimit = 3000
)");
    game.start();
    Ship& carrier = *game.spawn("Kor_Carrier", 0, {0, 0, 0}).getFirstShip();
    game.step(5);
    // Finds the carrier's subsystem by its type's exact name. It throws when there is none, which
    // fails the test with a message, where a null result would have to be checked by each caller.
    const auto typed = [&](std::string_view type) -> const SubSystem& {
        for (const SubSystem* each : carrier.getSubSystems())
            if (each->getSobStatic().getName() == type)
                return *each;
        throw std::runtime_error("the carrier has no " + std::string(type));
    };
    const SubSystem& hangar = typed("SUB_HANGAR");
    const SubSystem& engine = typed("SUB_ENGINE");
    // Shows that the written data was loaded. With another limit the distances below would prove
    // nothing.
    ASSERT_EQ(hangar.getSobStatic().selectionLimit, 3000.0f);

    struct Case {
        float distance;
        bool hangarMarked;
    };
    // The carrier is at the origin, so the camera's z is its distance: 1500 and 2000 lie inside
    // the limit of 3000 and 6000 outside. The last case comes back nearer to show that the marks
    // return.
    for (const Case& c : {Case{1500.0f, true}, Case{6000.0f, false}, Case{2000.0f, true}}) {
        FixedCamera camera({0, 0, c.distance});
        // A frame is viewed before the questions, since the selection target comes from the viewer
        // and has to match the new camera.
        viewFrame(camera);
        const SelTarg* target = Viewer::instance()->getSelectionTarget(hangar);
        ASSERT_NE(target, nullptr);
        // The hangar must be on the screen in every case, so that missing marks at 6000 come from
        // the distance and not from being out of view.
        ASSERT_TRUE(target->isOnScreen()) << c.distance;
        EXPECT_EQ(ATIRelation::subsystemFlags(hangar, AVF::Selected).has_value(), c.hangarMarked) << c.distance;
        EXPECT_TRUE(ATIRelation::subsystemFlags(engine, AVF::Selected)) << "the engine has no limit; " << c.distance;
    }
}

TEST_F(SquadronMarks, APickedSubsystemsModelIsTintedForAsLongAsItIsSelected) {
    Ship& carrier = *game.spawn("Kor_Carrier", 0, {0, 0, 0}).getFirstShip();
    game.step();
    ASSERT_FALSE(carrier.getSubSystems().empty());
    SubSystem& subsystem = *carrier.getSubSystems().front();
    RenderModelVis* vis = subsystem.getRenderModelVis();
    ASSERT_NE(vis, nullptr);
    UISelection& selection = MainUI::instance()->selection();
    selection.select(&subsystem);
    // Drawing the marks is what tints the model. Selecting alone is not tested to do so.
    MainUIMarks::draw(MainUI::instance()->impl(), false);
    EXPECT_TRUE(vis->isHighlighted());

    selection.clearSelected();
    MainUIMarks::draw(MainUI::instance()->impl(), false);
    // The tint is renewed by drawing and runs out through the model's own updates, so three of
    // them, a tenth of a second together, follow a draw with nothing selected.
    for (int frame = 0; frame < 3; ++frame)
        vis->update(CameraCommand::instance()->getCamera(), 0.0f, 1.0f / 30.0f, 0);
    EXPECT_FALSE(vis->isHighlighted()) << "the tint lapses once nothing renews it";
}

TEST_F(SquadronMarks, ASquadronOnScreenIsMarkedDrawnThisFrameOnceItsOverlayIsDrawn) {
    Squadron& near = game.spawn("Kor_AssaultFrigate", 0, {0, 0, -4000});
    Squadron& behind = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 12000});
    game.step(1);
    // The camera stands at z 8000 and looks at the near squadron at z -4000, which leaves the
    // other one, at z 12000, at its back.
    CameraCommand::instance()->useCameraPoint({{0, 0, -4000}, {0, 3000, 8000}});
    for (int frame = 0; frame < 3; ++frame)
        viewFrame();
    const Viewer& viewer = *Viewer::instance();
    // Being on the screen is established first, so that the next check shows a squadron that is
    // visible but whose overlay has not been drawn yet.
    ASSERT_NE(viewer.getScreenExtents(near), nullptr);
    EXPECT_FALSE(viewer.wasDrawnThisFrame(near)) << "before the overlay's pass";

    MainUIMarks::draw(MainUI::instance()->impl(), false);
    EXPECT_TRUE(viewer.wasDrawnThisFrame(near));
    EXPECT_FALSE(viewer.wasDrawnThisFrame(behind)) << "a squadron off the screen gets no overlay";

    // A further frame is viewed without drawing the overlay, so the mark of the previous frame
    // must no longer count.
    game.step(1);
    viewFrame();
    EXPECT_FALSE(viewer.wasDrawnThisFrame(near)) << "a new frame, not yet drawn";
}

}  // namespace
